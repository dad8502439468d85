#include <lua.hpp>

#include "core/values/MiddlewareInfo.h"

#include "core/values/record_lua.h"
#include "sdk/host/reaper_api.h"

namespace qv_object {

namespace {

// A pointer from a script is trusted only when the host confirms it; an unbound host
// function confirms nothing.
MediaItem* known_media_item(void* pointer) {
  if (pointer == nullptr || ValidatePtr == nullptr) return nullptr;
  return ValidatePtr(pointer, "MediaItem*") ? static_cast<MediaItem*>(pointer) : nullptr;
}

}  // namespace

MiddlewareInfo::MiddlewareInfo(const nlohmann::json& source) { record_lua::read_record_json(*this, source); }

void MiddlewareInfo::pushvalue(lua_State* L) const { record_lua::push_record(*this, L); }

void MiddlewareInfo::set_value_from_luatable(lua_State* L, int index) {
  record_lua::walk_string_keys(L, index, [&](const std::string& key) {
    if (key == "Item") {
      Item->set(known_media_item(record_lua::read_userdata(L, -1)));
    } else if (key == "Volume") {
      Volume->set(record_lua::read_double(L, -1));
    }
  });
}

nlohmann::json MiddlewareInfo::to_json() const { return record_lua::record_to_json(*this); }

}  // namespace qv_object
