// The locator forms of every item family of qv_api::mediaItem, from one table. Each finds its
// item in the project (host/item_locators.h) inside the family's frame and hands it, with its
// other arguments, to the family's item form; a track index with no track fails here with 10.
//
// FERN_ITEM_LOCATORS(result, frame, failure value, verb, property, parameters, arguments) defines
// the four locator forms of the item form <verb>MediaItem<property>: <verb>Media<property>,
// <verb>SelectedMedia<property>, <verb>TrackMedia<property> and <verb>SelectedTrackMedia<property>.
// The parameters after the item and their names come in parentheses, each list opened by a comma:
// (, int* bits) and (, bits); () when the item form takes the item only. The definitions name
// their functions in full, so each must match its declaration in the family's header.
//
// The end-frame family runs in the frame that does not clear the code on start: its item form
// clears it itself once it has read the end time, or stores its own failure, so a code left by
// an earlier operation never survives the call.
#include "host/mediaItem.h"

#include "host/item_frame.h"
#include "host/item_locators.h"

#define FERN_LIST(...) __VA_ARGS__

#define FERN_LOCATOR_FORM(R, frame, failure, name, itemForm, finder, locating, located, params, args)          \
  R qv_api::mediaItem::name(ReaProject* project FERN_LIST locating FERN_LIST params) {                          \
    return frame(R(failure), [&] { return itemForm(locate::finder(project FERN_LIST located) FERN_LIST args); }); \
  }

#define FERN_ITEM_LOCATORS(R, frame, failure, verb, what, params, args)                                          \
  FERN_LOCATOR_FORM(R, frame, failure, verb##Media##what, verb##MediaItem##what, item_at, (, int itemIndex),     \
                    (, itemIndex), params, args)                                                                 \
  FERN_LOCATOR_FORM(R, frame, failure, verb##SelectedMedia##what, verb##MediaItem##what, selected_item_at,       \
                    (, int selectedItemIndex), (, selectedItemIndex), params, args)                              \
  FERN_LOCATOR_FORM(R, frame, failure, verb##TrackMedia##what, verb##MediaItem##what, track_item_at,             \
                    (, int trackIndex, int itemIndex), (, trackIndex, itemIndex), params, args)                  \
  FERN_LOCATOR_FORM(R, frame, failure, verb##SelectedTrackMedia##what, verb##MediaItem##what,                    \
                    selected_track_item_at, (, int selectedTrackIndex, int itemIndex),                           \
                    (, selectedTrackIndex, itemIndex), params, args)

// clang-format off
// Source and take.
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, BitRate, (, int* bitsPerSample), (, bitsPerSample))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, SampleRate, (, int* sampleRate), (, sampleRate))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, NumChannels, (, int* channels), (, channels))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, ChannelMode, (, int* mode), (, mode))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, ChannelMode, (, int mode), (, mode))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, Name, (, char* buffer, int size), (, buffer, size))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, Name, (, char const* name), (, name))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, Pitch, (, double* pitch), (, pitch))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, Pitch, (, double pitch), (, pitch))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, AddPitch, (, double pitch), (, pitch))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, Rate, (, double* rate), (, rate))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, Rate, (, double rate), (, rate))
// Item.
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, Mute, (, bool* muted), (, muted))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, Mute, (, bool muted), (, muted))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, StartTimeSeconds, (, double* seconds), (, seconds))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, StartTimeFrame, (, int* frames), (, frames))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, StartTimeSeconds, (, double seconds), (, seconds))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, StartTimeFrame, (, double frames), (, frames))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, Length, (, double* seconds), (, seconds))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, EndTime, (, double* seconds), (, seconds))
FERN_ITEM_LOCATORS(int, item_frame_catch_all, 0, Get, EndTimeFrame, (), ())
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, Fade,
                   (, int* inShape, double* inLength, int* outShape, double* outLength),
                   (, inShape, inLength, outShape, outLength))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, Fade,
                   (, int inShape, double inLength, int outShape, double outLength),
                   (, inShape, inLength, outShape, outLength))
FERN_ITEM_LOCATORS(bool, item_frame, false, Get, Volume, (, double* dB), (, dB))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, Volume, (, double dB), (, dB))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, AddVolume, (, double dB), (, dB))
// Where the item lives.
FERN_ITEM_LOCATORS(bool, item_frame, false, Delete, , (), ())
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, MoveToTrack, (, int targetTrackIndex), (, targetTrackIndex))
FERN_ITEM_LOCATORS(bool, item_frame, false, Set, ActiveTakeCopy, (, int targetTrackIndex, double position),
                   (, targetTrackIndex, position))
// clang-format on
