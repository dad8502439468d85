#include "host/mediaItem.h"

#include <string>

#include "core/utility/common.h"
#include "host/host_api.h"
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
    if (!host_api::valid(item, "MediaItem*")) throw qv_error::CommonExeption(qv_error::InvalidMediaItem);
    MediaItem_Take* take = host_api::call(GetActiveTake, item);
    if (take == nullptr) throw qv_error::CommonExeption(qv_error::NoActiveTake);
    const char* name = host_api::call(GetTakeName, take);
    qv_utility::strcpy(buffer, size, strip_name_extension(name != nullptr ? name : ""));
    return true;
  });
}

}  // namespace qv_api::mediaItem
