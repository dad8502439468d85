#pragma once
// One row of the loudness table that scripts hand to the loudness matching: a name fragment
// looked for inside media item names ("default" serves items no other row matches) and the
// target loudness of such items, in dB.
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"

namespace qv_object {

class LoudnessRecord : public qv_List {
 public:
  qv_cell<std::string> Name = make_cell<std::string>();
  qv_cell<double> Loudness = make_cell<double>();

  LoudnessRecord() = default;
  LoudnessRecord(const LoudnessRecord&) = default;  // shares the cells
  LoudnessRecord& operator=(const LoudnessRecord&) = default;
  explicit LoudnessRecord(const nlohmann::json& source);
  ~LoudnessRecord() = default;

  void pushvalue(lua_State* L) const override;
  void set_value_from_luatable(lua_State* L, int index) override;
  nlohmann::json to_json() const override;

  template <typename F>
  void for_each_field(F&& f) const {
    f("Name", Name);
    f("Loudness", Loudness);
  }
};

}  // namespace qv_object
