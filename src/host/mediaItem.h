#pragma once
// qv_api::mediaItem: linkable helpers over the host's media items and their active takes.
#include "sdk/host/reaper_types.h"

namespace qv_api::mediaItem {

// The item's active-take name without its extension, copied into the caller's buffer with
// qv_utility::strcpy. False with code 11 for an item the host does not know, 12 for an item
// without an active take; the buffer is then left as it was.
bool GetMediaItemName(MediaItem* item, char* buffer, int size);

}  // namespace qv_api::mediaItem
