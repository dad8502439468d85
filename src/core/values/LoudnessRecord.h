#pragma once
// One row of the loudness table that scripts hand to the loudness matching: a name fragment
// looked for inside media item names ("default" serves items no other row matches) and the
// target loudness of such items, in dB.
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/qv_Record.h"

namespace qv_object {

class LoudnessRecord : public qv_Record<LoudnessRecord> {
 public:
  qv_cell<std::string> Name = make_cell<std::string>();
  qv_cell<double> Loudness = make_cell<double>();

  LoudnessRecord() = default;
  explicit LoudnessRecord(const nlohmann::json& source) { read_json(source); }

  static constexpr auto fields() {
    return std::make_tuple(make_field("Name", &LoudnessRecord::Name),
                           make_field("Loudness", &LoudnessRecord::Loudness));
  }
};

}  // namespace qv_object
