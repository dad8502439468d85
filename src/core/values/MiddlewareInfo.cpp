#include <lua.hpp>

#include "core/values/MiddlewareInfo.h"

#include "core/values/record_lua.h"
#include "sdk/host/reaper_api.h"

namespace qv_object {

// A pointer from a script is trusted only when the host confirms it; an unbound host
// function confirms nothing.
void MiddlewareInfo::known_media_item::read_lua(lua_State* L, qv_LitsItem_inner<MediaItem*>& cell) {
  void* pointer = record_lua::read_userdata(L, -1);
  const bool known = pointer != nullptr && ValidatePtr != nullptr && ValidatePtr(pointer, "MediaItem*");
  cell.set(known ? static_cast<MediaItem*>(pointer) : nullptr);
}

template class qv_Record<MiddlewareInfo>;

}  // namespace qv_object
