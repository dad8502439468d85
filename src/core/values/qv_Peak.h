#pragma once
// One peak sample of a host media item: one per millisecond of the item.
#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"

namespace qv_object {

class qv_Peak : public qv_List {
 public:
  qv_cell<double> Time = make_cell<double>();     // seconds from the item start
  qv_cell<double> MaxPeak = make_cell<double>();  // dB of the magnitude
  qv_cell<double> MinPeak = make_cell<double>();  // dB of the magnitude
  qv_cell<double> Frequency = make_cell<double>();
  qv_cell<double> Pos = make_cell<double>();
  qv_cell<double> PointVol = make_cell<double>();

  qv_Peak() = default;
  qv_Peak(const qv_Peak&) = default;  // shares the cells
  qv_Peak& operator=(const qv_Peak&) = default;
  explicit qv_Peak(const nlohmann::json& source);
  ~qv_Peak() = default;

  void pushvalue(lua_State* L) const override;
  void set_value_from_luatable(lua_State* L, int index) override;
  nlohmann::json to_json() const override;

  template <typename F>
  void for_each_field(F&& f) const {
    f("Time", Time);
    f("MaxPeak", MaxPeak);
    f("MinPeak", MinPeak);
    f("Frequency", Frequency);
    f("Pos", Pos);
    f("PointVol", PointVol);
  }
};

}  // namespace qv_object
