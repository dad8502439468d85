#pragma once
// One object of the Wwise project as the Wwise operations report it: identity, place in the
// project and the property values the volume work reads. Volumes and gains are in dB.
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"

namespace qv_object {

class qv_WwiseObject : public qv_List {
 public:
  qv_cell<std::string> ID = make_cell<std::string>();
  qv_cell<std::string> Name = make_cell<std::string>();
  qv_cell<std::string> Type = make_cell<std::string>();
  qv_cell<std::string> Path = make_cell<std::string>();
  qv_cell<std::string> ParentID = make_cell<std::string>();
  qv_cell<std::string> ParentName = make_cell<std::string>();
  qv_cell<double> Volume = make_cell<double>();
  qv_cell<double> BusVolume = make_cell<double>();
  qv_cell<double> OutputBusVolume = make_cell<double>();
  qv_cell<double> MakeUpGain = make_cell<double>();
  qv_cell<int> Pitch = make_cell<int>();
  qv_cell<int> Lowpass = make_cell<int>();
  qv_cell<int> Highpass = make_cell<int>();
  qv_cell<int> OutputBusLowpass = make_cell<int>();
  qv_cell<int> OutputBusHighpass = make_cell<int>();
  qv_cell<double> InitialDelay = make_cell<double>();
  qv_cell<bool> IsStreamingEnabled = make_cell<bool>();
  qv_cell<bool> IsNonCachable = make_cell<bool>();
  qv_cell<bool> IsZeroLatency = make_cell<bool>();
  qv_cell<int> PreFetchLength = make_cell<int>();
  qv_cell<double> VolumeOffset = make_cell<double>();
  qv_cell<double> UserAuxSendVolume = make_cell<double>();  // whichever of the four user sends is meant
  qv_cell<double> UserAuxSendVolume0 = make_cell<double>();
  qv_cell<double> UserAuxSendVolume1 = make_cell<double>();
  qv_cell<double> UserAuxSendVolume2 = make_cell<double>();
  qv_cell<double> UserAuxSendVolume3 = make_cell<double>();
  qv_cell<std::string> OutputBusID = make_cell<std::string>();
  qv_cell<std::string> OutputBusName = make_cell<std::string>();
  qv_cell<std::string> Language = make_cell<std::string>();

  qv_WwiseObject() = default;  // every field a new, unset cell
  qv_WwiseObject(const qv_WwiseObject&) = default;             // shares the cells
  qv_WwiseObject& operator=(const qv_WwiseObject&) = default;  // shares the cells
  explicit qv_WwiseObject(const nlohmann::json& source);
  ~qv_WwiseObject() = default;

  void pushvalue(lua_State* L) const override;
  void set_value_from_luatable(lua_State* L, int index) override;
  nlohmann::json to_json() const override;

  // Calls f(key, cell) for every field, in declaration order.
  template <typename F>
  void for_each_field(F&& f) const {
    f("ID", ID);
    f("Name", Name);
    f("Type", Type);
    f("Path", Path);
    f("ParentID", ParentID);
    f("ParentName", ParentName);
    f("Volume", Volume);
    f("BusVolume", BusVolume);
    f("OutputBusVolume", OutputBusVolume);
    f("MakeUpGain", MakeUpGain);
    f("Pitch", Pitch);
    f("Lowpass", Lowpass);
    f("Highpass", Highpass);
    f("OutputBusLowpass", OutputBusLowpass);
    f("OutputBusHighpass", OutputBusHighpass);
    f("InitialDelay", InitialDelay);
    f("IsStreamingEnabled", IsStreamingEnabled);
    f("IsNonCachable", IsNonCachable);
    f("IsZeroLatency", IsZeroLatency);
    f("PreFetchLength", PreFetchLength);
    f("VolumeOffset", VolumeOffset);
    f("UserAuxSendVolume", UserAuxSendVolume);
    f("UserAuxSendVolume0", UserAuxSendVolume0);
    f("UserAuxSendVolume1", UserAuxSendVolume1);
    f("UserAuxSendVolume2", UserAuxSendVolume2);
    f("UserAuxSendVolume3", UserAuxSendVolume3);
    f("OutputBusID", OutputBusID);
    f("OutputBusName", OutputBusName);
    f("Language", Language);
  }
};

}  // namespace qv_object
