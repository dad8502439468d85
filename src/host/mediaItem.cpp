// The take-name family of qv_api::mediaItem.
#include "host/mediaItem.h"

#include <string>

#include "core/utility/common.h"
#include "host/item_access.h"
#include "host/item_frame.h"

namespace qv_api::mediaItem {

namespace {

// A take name without its extension: on each line, everything from the first full stop that
// has at least one more character after it on that line is removed ("kick.wav" -> "kick",
// "a.b.c" -> "a", ".wav" -> "", "take." stays). This is the result of replacing every match
// of "\\..+" (ECMAScript, where "." stops at line feeds and carriage returns), computed in one
// linear pass without a regex engine's per-character recursion, so names of any length are safe.
std::string strip_name_extension(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  const size_t n = name.size();
  size_t line = 0;
  while (line <= n) {
    size_t end = name.find_first_of("\r\n", line);
    if (end == std::string::npos) end = n;
    size_t keep = end;
    for (size_t i = line; i + 1 < end; ++i) {
      if (name[i] == '.') {
        keep = i;
        break;
      }
    }
    out.append(name, line, keep - line);
    if (end == n) break;
    out.push_back(name[end]);
    line = end + 1;
  }
  return out;
}

}  // namespace

bool GetMediaItemName(MediaItem* item, char* buffer, int size) {
  return item_frame(false, [&] {
    MediaItem_Take* take = check::active_take(check::item(item));
    const char* name = host_api::call(GetTakeName, take);
    qv_utility::strcpy(buffer, size, strip_name_extension(name != nullptr ? name : ""));
    return true;
  });
}

bool SetMediaItemName(MediaItem* item, char const* name) {
  return item_frame(false, [&] {
    MediaItem_Take* take = check::active_take(check::item(item));
    // The host takes names of up to 1023 bytes; a longer one is cut by bytes.
    char buffer[1024];
    qv_utility::strcpy(buffer, sizeof buffer, name);
    check::written(host_api::call(GetSetMediaItemTakeInfo_String, take, "P_NAME", buffer, true));
    return true;
  });
}

}  // namespace qv_api::mediaItem
