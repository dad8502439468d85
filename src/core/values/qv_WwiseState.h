#pragma once
// What a Wwise work-unit file says about states: one state as an object customises it (the
// state's identifiers and up to 33 property values), and a state group with its states.
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/values/qv_Record.h"

namespace qv_object {

class qv_WwiseState : public qv_Record<qv_WwiseState> {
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
  // int16 properties are read like int ones ("int" or "double") and keep their low 16 bits,
  // so a state written to JSON reads back whole.
  explicit qv_WwiseState(const nlohmann::json& source) { read_json(source); }

  // Fills the property `name` from its work-unit text: bool from "True"/"true" (anything else
  // is false), integers and reals by the standard parse of the text's start. An unknown or
  // identifier name changes nothing. A text without a number at its start, or a number out
  // of range, throws std::invalid_argument / std::out_of_range and leaves the cell as it was.
  void set_property(std::string name, std::string text);

 public:
  // The five identifiers (the texts) first, then the properties. Declared before the members
  // that use it: a deduced return type is known only once its body has been seen.
  static constexpr int identifier_count = 5;
  static constexpr auto fields() {
    return std::make_tuple(make_field("ID", &qv_WwiseState::ID),
                           make_field("Name", &qv_WwiseState::Name),
                           make_field("CustomStateName", &qv_WwiseState::CustomStateName),
                           make_field("CustomStateID", &qv_WwiseState::CustomStateID),
                           make_field("ShortID", &qv_WwiseState::ShortID),
                           make_field("BypassEffect", &qv_WwiseState::BypassEffect),
                           make_field("BypassEffect0", &qv_WwiseState::BypassEffect0),
                           make_field("BypassEffect1", &qv_WwiseState::BypassEffect1),
                           make_field("BypassEffect2", &qv_WwiseState::BypassEffect2),
                           make_field("BypassEffect3", &qv_WwiseState::BypassEffect3),
                           make_field("GameAuxSendHPF", &qv_WwiseState::GameAuxSendHPF),
                           make_field("GameAuxSendLPF", &qv_WwiseState::GameAuxSendLPF),
                           make_field("GameAuxSendVolume", &qv_WwiseState::GameAuxSendVolume),
                           make_field("Highpass", &qv_WwiseState::Highpass),
                           make_field("InitialDelay", &qv_WwiseState::InitialDelay),
                           make_field("Lowpass", &qv_WwiseState::Lowpass),
                           make_field("MakeUpGain", &qv_WwiseState::MakeUpGain),
                           make_field("MidiTransposition", &qv_WwiseState::MidiTransposition),
                           make_field("MidiVelocityOffset", &qv_WwiseState::MidiVelocityOffset),
                           make_field("OutputBusHighpass", &qv_WwiseState::OutputBusHighpass),
                           make_field("OutputBusLowpass", &qv_WwiseState::OutputBusLowpass),
                           make_field("OutputBusVolume", &qv_WwiseState::OutputBusVolume),
                           make_field("Pitch", &qv_WwiseState::Pitch),
                           make_field("Priority", &qv_WwiseState::Priority),
                           make_field("ReflectionsVolume", &qv_WwiseState::ReflectionsVolume),
                           make_field("UserAuxSendHPF0", &qv_WwiseState::UserAuxSendHPF0),
                           make_field("UserAuxSendHPF1", &qv_WwiseState::UserAuxSendHPF1),
                           make_field("UserAuxSendHPF2", &qv_WwiseState::UserAuxSendHPF2),
                           make_field("UserAuxSendHPF3", &qv_WwiseState::UserAuxSendHPF3),
                           make_field("UserAuxSendLPF0", &qv_WwiseState::UserAuxSendLPF0),
                           make_field("UserAuxSendLPF1", &qv_WwiseState::UserAuxSendLPF1),
                           make_field("UserAuxSendLPF2", &qv_WwiseState::UserAuxSendLPF2),
                           make_field("UserAuxSendLPF3", &qv_WwiseState::UserAuxSendLPF3),
                           make_field("UserAuxSendVolume0", &qv_WwiseState::UserAuxSendVolume0),
                           make_field("UserAuxSendVolume1", &qv_WwiseState::UserAuxSendVolume1),
                           make_field("UserAuxSendVolume2", &qv_WwiseState::UserAuxSendVolume2),
                           make_field("UserAuxSendVolume3", &qv_WwiseState::UserAuxSendVolume3),
                           make_field("Volume", &qv_WwiseState::Volume));
  }

 private:
  template <typename F, size_t... I>
  void for_each_property_row(F& f, std::index_sequence<I...>) const {
    constexpr auto rows = fields();
    (f(std::get<identifier_count + I>(rows).key, this->*std::get<identifier_count + I>(rows).cell), ...);
  }

 public:
  // Calls f(key, cell) for every property field, in table order (the identifiers left out).
  template <typename F>
  void for_each_property(F&& f) const {
    constexpr size_t count = std::tuple_size_v<decltype(fields())> - identifier_count;
    for_each_property_row(f, std::make_index_sequence<count>());
  }
};

using qv_WwiseStateList = std::shared_ptr<std::vector<qv_WwiseState>>;

class qv_WwiseStateGroup : public qv_Record<qv_WwiseStateGroup> {
 public:
  qv_cell<std::string> ID = make_cell<std::string>();
  qv_cell<std::string> Name = make_cell<std::string>();
  // Never a null list. Always pushed to Lua; written to JSON only when set.
  qv_cell<qv_WwiseStateList> State = make_cell<qv_WwiseStateList>();

  qv_WwiseStateGroup() = default;
  explicit qv_WwiseStateGroup(const nlohmann::json& source) { read_json(source); }

  // The groups of the Lua array at the absolute stack index `index`; the walk ends at the
  // first key that is not a number or value that is not a table.
  static std::vector<qv_WwiseStateGroup> get_arg_array(lua_State* L, int index);

  // Lua: always pushed, as the array of the states' tables; the states of a "State" table are
  // appended (whatever its keys, up to its first value that is not a table). JSON: written
  // when set, as the array of the states' forms (null when empty); the states of a "State"
  // array are appended. Reading never changes the set flag.
  struct state_list {
    static void push_lua(lua_State* L, const char* key, const qv_LitsItem_inner<qv_WwiseStateList>& cell);
    static void read_lua(lua_State* L, qv_LitsItem_inner<qv_WwiseStateList>& cell);
    static void write_json(nlohmann::json& out, const char* key, const qv_LitsItem_inner<qv_WwiseStateList>& cell);
    static void read_json(const nlohmann::json& source, const char* key, qv_LitsItem_inner<qv_WwiseStateList>& cell);
  };

  static constexpr auto fields() {
    return std::make_tuple(make_field("ID", &qv_WwiseStateGroup::ID),
                           make_field("Name", &qv_WwiseStateGroup::Name),
                           make_field<state_list>("State", &qv_WwiseStateGroup::State));
  }
};

}  // namespace qv_object
