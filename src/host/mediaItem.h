#pragma once
// qv_api::mediaItem: linkable helpers over the host's media items and their active takes.
//
// Most operations come as a family of five: an item form, whose name holds "MediaItem" and which
// takes the item first, and four locator forms named with "Media", "SelectedMedia", "TrackMedia"
// or "SelectedTrackMedia" in its place, which take a project and one or two indices instead and
// then call the item form: GetMediaItemVolume(item, ...), GetMediaVolume(project, itemIndex, ...),
// GetSelectedMediaVolume(project, selectedItemIndex, ...), GetTrackMediaVolume(project,
// trackIndex, itemIndex, ...), GetSelectedTrackMediaVolume(project, selectedTrackIndex,
// itemIndex, ...). The track forms fail with code 10 when no track has the index; an index with
// no item fails in the item form with 11.
#include "host/mediaItem_insert.h"
#include "host/mediaItem_peaks.h"
#include "host/mediaItem_properties.h"
#include "host/mediaItem_selection.h"
#include "host/mediaItem_transfer.h"
