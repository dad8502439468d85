#pragma once
// What a Wwise work-unit file says about states: one state as an object customises it (the
// state's identifiers and up to 33 property values), and a state group with its states.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"

namespace qv_object {

class qv_WwiseState : public qv_List {
 public:
  // As the work-unit reader fills them: ID and Name identify the state a custom state refers
  // to, CustomStateID and CustomStateName the custom state itself, ShortID is its short id.
  qv_cell<std::string> ID = make_cell<std::string>();
  qv_cell<std::string> Name = make_cell<std::string>();
  qv_cell<std::string> CustomStateName = make_cell<std::string>();
  qv_cell<std::string> CustomStateID = make_cell<std::string>();
  qv_cell<std::string> ShortID = make_cell<std::string>();
  // Properties, typed like the work-unit property types: bool, int16, int32 and Real64.
  qv_cell<bool> BypassEffect = make_cell<bool>();
  qv_cell<bool> BypassEffect0 = make_cell<bool>();
  qv_cell<bool> BypassEffect1 = make_cell<bool>();
  qv_cell<bool> BypassEffect2 = make_cell<bool>();
  qv_cell<bool> BypassEffect3 = make_cell<bool>();
  qv_cell<short> GameAuxSendHPF = make_cell<short>();
  qv_cell<short> GameAuxSendLPF = make_cell<short>();
  qv_cell<double> GameAuxSendVolume = make_cell<double>();
  qv_cell<short> Highpass = make_cell<short>();
  qv_cell<double> InitialDelay = make_cell<double>();
  qv_cell<short> Lowpass = make_cell<short>();
  qv_cell<double> MakeUpGain = make_cell<double>();
  qv_cell<int> MidiTransposition = make_cell<int>();
  qv_cell<int> MidiVelocityOffset = make_cell<int>();
  qv_cell<short> OutputBusHighpass = make_cell<short>();
  qv_cell<short> OutputBusLowpass = make_cell<short>();
  qv_cell<double> OutputBusVolume = make_cell<double>();
  qv_cell<int> Pitch = make_cell<int>();
  qv_cell<short> Priority = make_cell<short>();
  qv_cell<double> ReflectionsVolume = make_cell<double>();
  qv_cell<short> UserAuxSendHPF0 = make_cell<short>();
  qv_cell<short> UserAuxSendHPF1 = make_cell<short>();
  qv_cell<short> UserAuxSendHPF2 = make_cell<short>();
  qv_cell<short> UserAuxSendHPF3 = make_cell<short>();
  qv_cell<short> UserAuxSendLPF0 = make_cell<short>();
  qv_cell<short> UserAuxSendLPF1 = make_cell<short>();
  qv_cell<short> UserAuxSendLPF2 = make_cell<short>();
  qv_cell<short> UserAuxSendLPF3 = make_cell<short>();
  qv_cell<double> UserAuxSendVolume0 = make_cell<double>();
  qv_cell<double> UserAuxSendVolume1 = make_cell<double>();
  qv_cell<double> UserAuxSendVolume2 = make_cell<double>();
  qv_cell<double> UserAuxSendVolume3 = make_cell<double>();
  qv_cell<double> Volume = make_cell<double>();

  qv_WwiseState() = default;
  qv_WwiseState(const qv_WwiseState&) = default;  // shares the cells
  qv_WwiseState& operator=(const qv_WwiseState&) = default;
  // int16 properties are read like int ones ("int" or "double") and keep their low 16 bits,
  // so a state written to JSON reads back whole.
  explicit qv_WwiseState(const nlohmann::json& source);
  ~qv_WwiseState() = default;

  // Fills the property `name` from its work-unit text: bool from "True"/"true" (anything else
  // is false), integers and reals by the standard parse of the text's start. An unknown or
  // identifier name changes nothing. A text without a number at its start, or a number out
  // of range, throws std::invalid_argument / std::out_of_range and leaves the cell as it was.
  void set_property(std::string name, std::string text);

  void pushvalue(lua_State* L) const override;
  void set_value_from_luatable(lua_State* L, int index) override;
  nlohmann::json to_json() const override;

  template <typename F>
  void for_each_field(F&& f) const {
    for_each_identifier(f);
    for_each_property(f);
  }
  template <typename F>
  void for_each_identifier(F&& f) const {
    f("ID", ID);
    f("Name", Name);
    f("CustomStateName", CustomStateName);
    f("CustomStateID", CustomStateID);
    f("ShortID", ShortID);
  }
  template <typename F>
  void for_each_property(F&& f) const {
    f("BypassEffect", BypassEffect);
    f("BypassEffect0", BypassEffect0);
    f("BypassEffect1", BypassEffect1);
    f("BypassEffect2", BypassEffect2);
    f("BypassEffect3", BypassEffect3);
    f("GameAuxSendHPF", GameAuxSendHPF);
    f("GameAuxSendLPF", GameAuxSendLPF);
    f("GameAuxSendVolume", GameAuxSendVolume);
    f("Highpass", Highpass);
    f("InitialDelay", InitialDelay);
    f("Lowpass", Lowpass);
    f("MakeUpGain", MakeUpGain);
    f("MidiTransposition", MidiTransposition);
    f("MidiVelocityOffset", MidiVelocityOffset);
    f("OutputBusHighpass", OutputBusHighpass);
    f("OutputBusLowpass", OutputBusLowpass);
    f("OutputBusVolume", OutputBusVolume);
    f("Pitch", Pitch);
    f("Priority", Priority);
    f("ReflectionsVolume", ReflectionsVolume);
    f("UserAuxSendHPF0", UserAuxSendHPF0);
    f("UserAuxSendHPF1", UserAuxSendHPF1);
    f("UserAuxSendHPF2", UserAuxSendHPF2);
    f("UserAuxSendHPF3", UserAuxSendHPF3);
    f("UserAuxSendLPF0", UserAuxSendLPF0);
    f("UserAuxSendLPF1", UserAuxSendLPF1);
    f("UserAuxSendLPF2", UserAuxSendLPF2);
    f("UserAuxSendLPF3", UserAuxSendLPF3);
    f("UserAuxSendVolume0", UserAuxSendVolume0);
    f("UserAuxSendVolume1", UserAuxSendVolume1);
    f("UserAuxSendVolume2", UserAuxSendVolume2);
    f("UserAuxSendVolume3", UserAuxSendVolume3);
    f("Volume", Volume);
  }
};

using qv_WwiseStateList = std::shared_ptr<std::vector<qv_WwiseState>>;

class qv_WwiseStateGroup : public qv_List {
 public:
  qv_cell<std::string> ID = make_cell<std::string>();
  qv_cell<std::string> Name = make_cell<std::string>();
  // Never a null list. Always pushed to Lua; written to JSON only when set.
  qv_cell<qv_WwiseStateList> State = make_cell<qv_WwiseStateList>();

  qv_WwiseStateGroup() = default;
  qv_WwiseStateGroup(const qv_WwiseStateGroup&) = default;  // shares the cells and the list
  qv_WwiseStateGroup& operator=(const qv_WwiseStateGroup&) = default;
  explicit qv_WwiseStateGroup(const nlohmann::json& source);
  ~qv_WwiseStateGroup() = default;

  void pushvalue(lua_State* L) const override;
  // "State" entries are appended to the list; its set flag is left as it was.
  void set_value_from_luatable(lua_State* L, int index) override;
  nlohmann::json to_json() const override;

  // The groups of the Lua array at the absolute stack index `index`; the walk ends at the
  // first key that is not a number or value that is not a table.
  static std::vector<qv_WwiseStateGroup> get_arg_array(lua_State* L, int index);
};

}  // namespace qv_object
