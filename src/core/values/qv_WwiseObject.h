/*
 * Declares the Wwise object as a record of twenty-nine shared cells, all carried by the general
 * form. Its fields() table drives pushing to Lua, writing JSON and reading both back, in
 * declaration order. Copies share cells, so a value set through one copy shows in every other.
 * Only cells that have been set leave the record: an object read from partial JSON writes back
 * only the fields it was given.
 */
#pragma once
// One object of the Wwise project as the Wwise operations report it: identity, place in the
// project and the property values the volume work reads. Volumes and gains are in dB.
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/qv_Record.h"

namespace qv_object {

// Every operation comes from qv_Record; this class adds only its cells and the table that names
// them.
class qv_WwiseObject : public qv_Record<qv_WwiseObject> {
 public:
  // Text cells in the general form: plain Lua strings and {"string": s}, with no file-system
  // conversion as qv_Path does.
  qv_cell<std::string> ID = make_cell<std::string>();
  qv_cell<std::string> Name = make_cell<std::string>();
  qv_cell<std::string> Type = make_cell<std::string>();
  qv_cell<std::string> Path = make_cell<std::string>();
  qv_cell<std::string> ParentID = make_cell<std::string>();
  qv_cell<std::string> ParentName = make_cell<std::string>();
  // Double cells: a Lua float and {"double": x}.
  qv_cell<double> Volume = make_cell<double>();
  qv_cell<double> BusVolume = make_cell<double>();
  qv_cell<double> OutputBusVolume = make_cell<double>();
  qv_cell<double> MakeUpGain = make_cell<double>();
  // Int cells: a Lua integer and {"int": n}; JSON reading goes through set_json_value<int>.
  qv_cell<int> Pitch = make_cell<int>();
  qv_cell<int> Lowpass = make_cell<int>();
  qv_cell<int> Highpass = make_cell<int>();
  qv_cell<int> OutputBusLowpass = make_cell<int>();
  qv_cell<int> OutputBusHighpass = make_cell<int>();
  qv_cell<double> InitialDelay = make_cell<double>();
  // Bool cells: a Lua boolean and {"bool": b}.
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
  // Reads each field from source in table order; a missing key or an unaccepted typed value leaves
  // that cell unset.
  explicit qv_WwiseObject(const nlohmann::json& source) { read_json(source); }

  // Each key is both the Lua and the JSON key. A cell with no row here is never pushed, written or
  // read, so a new member needs its own row.
  static constexpr auto fields() {
    return std::make_tuple(make_field("ID", &qv_WwiseObject::ID),
                           make_field("Name", &qv_WwiseObject::Name),
                           make_field("Type", &qv_WwiseObject::Type),
                           make_field("Path", &qv_WwiseObject::Path),
                           make_field("ParentID", &qv_WwiseObject::ParentID),
                           make_field("ParentName", &qv_WwiseObject::ParentName),
                           make_field("Volume", &qv_WwiseObject::Volume),
                           make_field("BusVolume", &qv_WwiseObject::BusVolume),
                           make_field("OutputBusVolume", &qv_WwiseObject::OutputBusVolume),
                           make_field("MakeUpGain", &qv_WwiseObject::MakeUpGain),
                           make_field("Pitch", &qv_WwiseObject::Pitch),
                           make_field("Lowpass", &qv_WwiseObject::Lowpass),
                           make_field("Highpass", &qv_WwiseObject::Highpass),
                           make_field("OutputBusLowpass", &qv_WwiseObject::OutputBusLowpass),
                           make_field("OutputBusHighpass", &qv_WwiseObject::OutputBusHighpass),
                           make_field("InitialDelay", &qv_WwiseObject::InitialDelay),
                           make_field("IsStreamingEnabled", &qv_WwiseObject::IsStreamingEnabled),
                           make_field("IsNonCachable", &qv_WwiseObject::IsNonCachable),
                           make_field("IsZeroLatency", &qv_WwiseObject::IsZeroLatency),
                           make_field("PreFetchLength", &qv_WwiseObject::PreFetchLength),
                           make_field("VolumeOffset", &qv_WwiseObject::VolumeOffset),
                           make_field("UserAuxSendVolume", &qv_WwiseObject::UserAuxSendVolume),
                           make_field("UserAuxSendVolume0", &qv_WwiseObject::UserAuxSendVolume0),
                           make_field("UserAuxSendVolume1", &qv_WwiseObject::UserAuxSendVolume1),
                           make_field("UserAuxSendVolume2", &qv_WwiseObject::UserAuxSendVolume2),
                           make_field("UserAuxSendVolume3", &qv_WwiseObject::UserAuxSendVolume3),
                           make_field("OutputBusID", &qv_WwiseObject::OutputBusID),
                           make_field("OutputBusName", &qv_WwiseObject::OutputBusName),
                           make_field("Language", &qv_WwiseObject::Language));
  }
};

}  // namespace qv_object
