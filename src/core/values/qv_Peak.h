#pragma once
// One peak sample of a host media item: one per millisecond of the item.
#include <nlohmann/json.hpp>

#include "core/values/qv_Record.h"

namespace qv_object {

class qv_Peak : public qv_Record<qv_Peak> {
 public:
  qv_cell<double> Time = make_cell<double>();     // seconds from the item start
  qv_cell<double> MaxPeak = make_cell<double>();  // dB of the magnitude
  qv_cell<double> MinPeak = make_cell<double>();  // dB of the magnitude
  qv_cell<double> Frequency = make_cell<double>();
  qv_cell<double> Pos = make_cell<double>();
  qv_cell<double> PointVol = make_cell<double>();

  qv_Peak() = default;
  explicit qv_Peak(const nlohmann::json& source) { read_json(source); }

  static constexpr auto fields() {
    return std::make_tuple(make_field("Time", &qv_Peak::Time),
                           make_field("MaxPeak", &qv_Peak::MaxPeak),
                           make_field("MinPeak", &qv_Peak::MinPeak),
                           make_field("Frequency", &qv_Peak::Frequency),
                           make_field("Pos", &qv_Peak::Pos),
                           make_field("PointVol", &qv_Peak::PointVol));
  }
};

}  // namespace qv_object
