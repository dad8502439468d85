#pragma once
// A host media item with a volume in dB: the total Wwise volume measured for the item's
// sound, handed back by scripts as an additional volume for that item.
#include <nlohmann/json.hpp>

#include "core/values/qv_Record.h"

namespace qv_object {

class MiddlewareInfo : public qv_Record<MiddlewareInfo> {
 public:
  qv_cell<MediaItem*> Item = make_cell<MediaItem*>();  // owned by the host
  qv_cell<double> Volume = make_cell<double>();

  MiddlewareInfo() = default;
  explicit MiddlewareInfo(const nlohmann::json& source) { read_json(source); }

  // Item keeps a script's pointer only when the host knows it as a media item; else null.
  struct known_media_item : general_form {
    static void read_lua(lua_State* L, qv_LitsItem_inner<MediaItem*>& cell);
  };

  static constexpr auto fields() {
    return std::make_tuple(make_field<known_media_item>("Item", &MiddlewareInfo::Item),
                           make_field("Volume", &MiddlewareInfo::Volume));
  }
};

}  // namespace qv_object
