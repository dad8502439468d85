#pragma once
// A host media item with a volume in dB: the total Wwise volume measured for the item's
// sound, handed back by scripts as an additional volume for that item.
#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"

namespace qv_object {

class MiddlewareInfo : public qv_List {
 public:
  qv_cell<MediaItem*> Item = make_cell<MediaItem*>();  // owned by the host
  qv_cell<double> Volume = make_cell<double>();

  MiddlewareInfo() = default;
  MiddlewareInfo(const MiddlewareInfo&) = default;  // shares the cells
  MiddlewareInfo& operator=(const MiddlewareInfo&) = default;
  explicit MiddlewareInfo(const nlohmann::json& source);
  ~MiddlewareInfo() = default;

  void pushvalue(lua_State* L) const override;
  // Item keeps a script's pointer only when the host knows it as a media item; else null.
  void set_value_from_luatable(lua_State* L, int index) override;
  nlohmann::json to_json() const override;

  template <typename F>
  void for_each_field(F&& f) const {
    f("Item", Item);
    f("Volume", Volume);
  }
};

}  // namespace qv_object
