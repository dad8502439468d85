#pragma once
// The property families of qv_api::mediaItem: the item and its active take. The take of a take
// property is the item's active take, the source of a source property that take's source.
//
// Every function returns true on success and false on failure, except the end-frame family,
// which returns the frame number and 0 on failure. Output pointers are written only on success.
// Codes: 11 the item is invalid or there is no item at the index; 12 no active take; 13 the take
// has no source; 14 the host refused the write; 15 a negative start; 10 (track forms) no track at
// the track index. Each family is an item form and its four locator forms (see mediaItem.h).
#include "sdk/host/reaper_types.h"

namespace qv_api::mediaItem {

// Bits per sample of the source (11, 12, 13).
bool GetMediaItemBitRate(MediaItem* item, int* bitsPerSample);
bool GetMediaBitRate(ReaProject* project, int itemIndex, int* bitsPerSample);
bool GetSelectedMediaBitRate(ReaProject* project, int selectedItemIndex, int* bitsPerSample);
bool GetTrackMediaBitRate(ReaProject* project, int trackIndex, int itemIndex, int* bitsPerSample);
bool GetSelectedTrackMediaBitRate(ReaProject* project, int selectedTrackIndex, int itemIndex, int* bitsPerSample);

// Sample rate of the source (11, 12, 13).
bool GetMediaItemSampleRate(MediaItem* item, int* sampleRate);
bool GetMediaSampleRate(ReaProject* project, int itemIndex, int* sampleRate);
bool GetSelectedMediaSampleRate(ReaProject* project, int selectedItemIndex, int* sampleRate);
bool GetTrackMediaSampleRate(ReaProject* project, int trackIndex, int itemIndex, int* sampleRate);
bool GetSelectedTrackMediaSampleRate(ReaProject* project, int selectedTrackIndex, int itemIndex, int* sampleRate);

// Channels the take plays: a mono source gives 1; otherwise channel modes up to 1 give the
// source's count, modes 2 to 66 (one channel picked) 1, and the rest 2 (11, 12, 13).
bool GetMediaItemNumChannels(MediaItem* item, int* channels);
bool GetMediaNumChannels(ReaProject* project, int itemIndex, int* channels);
bool GetSelectedMediaNumChannels(ReaProject* project, int selectedItemIndex, int* channels);
bool GetTrackMediaNumChannels(ReaProject* project, int trackIndex, int itemIndex, int* channels);
bool GetSelectedTrackMediaNumChannels(ReaProject* project, int selectedTrackIndex, int itemIndex, int* channels);

// The take's channel mode, cut toward zero (11, 12).
bool GetMediaItemChannelMode(MediaItem* item, int* mode);
bool GetMediaChannelMode(ReaProject* project, int itemIndex, int* mode);
bool GetSelectedMediaChannelMode(ReaProject* project, int selectedItemIndex, int* mode);
bool GetTrackMediaChannelMode(ReaProject* project, int trackIndex, int itemIndex, int* mode);
bool GetSelectedTrackMediaChannelMode(ReaProject* project, int selectedTrackIndex, int itemIndex, int* mode);

// Sets the take's channel mode (11, 12, 14).
bool SetMediaItemChannelMode(MediaItem* item, int mode);
bool SetMediaChannelMode(ReaProject* project, int itemIndex, int mode);
bool SetSelectedMediaChannelMode(ReaProject* project, int selectedItemIndex, int mode);
bool SetTrackMediaChannelMode(ReaProject* project, int trackIndex, int itemIndex, int mode);
bool SetSelectedTrackMediaChannelMode(ReaProject* project, int selectedTrackIndex, int itemIndex, int mode);

// The take's name without its extension, copied into the caller's buffer of size bytes with
// qv_utility::strcpy (nothing for a size of 0 or less, still true) (11, 12).
bool GetMediaItemName(MediaItem* item, char* buffer, int size);
bool GetMediaName(ReaProject* project, int itemIndex, char* buffer, int size);
bool GetSelectedMediaName(ReaProject* project, int selectedItemIndex, char* buffer, int size);
bool GetTrackMediaName(ReaProject* project, int trackIndex, int itemIndex, char* buffer, int size);
bool GetSelectedTrackMediaName(ReaProject* project, int selectedTrackIndex, int itemIndex, char* buffer, int size);

// Names the take: at most the first 1023 bytes of name (11, 12, 14).
bool SetMediaItemName(MediaItem* item, char const* name);
bool SetMediaName(ReaProject* project, int itemIndex, char const* name);
bool SetSelectedMediaName(ReaProject* project, int selectedItemIndex, char const* name);
bool SetTrackMediaName(ReaProject* project, int trackIndex, int itemIndex, char const* name);
bool SetSelectedTrackMediaName(ReaProject* project, int selectedTrackIndex, int itemIndex, char const* name);

// Whether the item is muted (11).
bool GetMediaItemMute(MediaItem* item, bool* muted);
bool GetMediaMute(ReaProject* project, int itemIndex, bool* muted);
bool GetSelectedMediaMute(ReaProject* project, int selectedItemIndex, bool* muted);
bool GetTrackMediaMute(ReaProject* project, int trackIndex, int itemIndex, bool* muted);
bool GetSelectedTrackMediaMute(ReaProject* project, int selectedTrackIndex, int itemIndex, bool* muted);

// Mutes or unmutes the item (11, 14).
bool SetMediaItemMute(MediaItem* item, bool muted);
bool SetMediaMute(ReaProject* project, int itemIndex, bool muted);
bool SetSelectedMediaMute(ReaProject* project, int selectedItemIndex, bool muted);
bool SetTrackMediaMute(ReaProject* project, int trackIndex, int itemIndex, bool muted);
bool SetSelectedTrackMediaMute(ReaProject* project, int selectedTrackIndex, int itemIndex, bool muted);

// Start on the timeline in seconds (11).
bool GetMediaItemStartTimeSeconds(MediaItem* item, double* seconds);
bool GetMediaStartTimeSeconds(ReaProject* project, int itemIndex, double* seconds);
bool GetSelectedMediaStartTimeSeconds(ReaProject* project, int selectedItemIndex, double* seconds);
bool GetTrackMediaStartTimeSeconds(ReaProject* project, int trackIndex, int itemIndex, double* seconds);
bool GetSelectedTrackMediaStartTimeSeconds(ReaProject* project, int selectedTrackIndex, int itemIndex,
                                           double* seconds);

// Start in frames at the frame rate of the item's project (11).
bool GetMediaItemStartTimeFrame(MediaItem* item, int* frames);
bool GetMediaStartTimeFrame(ReaProject* project, int itemIndex, int* frames);
bool GetSelectedMediaStartTimeFrame(ReaProject* project, int selectedItemIndex, int* frames);
bool GetTrackMediaStartTimeFrame(ReaProject* project, int trackIndex, int itemIndex, int* frames);
bool GetSelectedTrackMediaStartTimeFrame(ReaProject* project, int selectedTrackIndex, int itemIndex, int* frames);

// Moves the item's start to seconds (11, 15, 14).
bool SetMediaItemStartTimeSeconds(MediaItem* item, double seconds);
bool SetMediaStartTimeSeconds(ReaProject* project, int itemIndex, double seconds);
bool SetSelectedMediaStartTimeSeconds(ReaProject* project, int selectedItemIndex, double seconds);
bool SetTrackMediaStartTimeSeconds(ReaProject* project, int trackIndex, int itemIndex, double seconds);
bool SetSelectedTrackMediaStartTimeSeconds(ReaProject* project, int selectedTrackIndex, int itemIndex, double seconds);

// Moves the item's start to frames at the frame rate of the current project (11, 15, 14; 1 when
// the host reports no usable frame rate).
bool SetMediaItemStartTimeFrame(MediaItem* item, double frames);
bool SetMediaStartTimeFrame(ReaProject* project, int itemIndex, double frames);
bool SetSelectedMediaStartTimeFrame(ReaProject* project, int selectedItemIndex, double frames);
bool SetTrackMediaStartTimeFrame(ReaProject* project, int trackIndex, int itemIndex, double frames);
bool SetSelectedTrackMediaStartTimeFrame(ReaProject* project, int selectedTrackIndex, int itemIndex, double frames);

// Length in seconds (11).
bool GetMediaItemLength(MediaItem* item, double* seconds);
bool GetMediaLength(ReaProject* project, int itemIndex, double* seconds);
bool GetSelectedMediaLength(ReaProject* project, int selectedItemIndex, double* seconds);
bool GetTrackMediaLength(ReaProject* project, int trackIndex, int itemIndex, double* seconds);
bool GetSelectedTrackMediaLength(ReaProject* project, int selectedTrackIndex, int itemIndex, double* seconds);

// End on the timeline in seconds: start plus length (11).
bool GetMediaItemEndTime(MediaItem* item, double* seconds);
bool GetMediaEndTime(ReaProject* project, int itemIndex, double* seconds);
bool GetSelectedMediaEndTime(ReaProject* project, int selectedItemIndex, double* seconds);
bool GetTrackMediaEndTime(ReaProject* project, int trackIndex, int itemIndex, double* seconds);
bool GetSelectedTrackMediaEndTime(ReaProject* project, int selectedTrackIndex, int itemIndex, double* seconds);

// End in frames at the frame rate of the item's project; 0 on failure (11, 1 for any other
// exception). The code is cleared only once the end time has been read.
int GetMediaItemEndTimeFrame(MediaItem* item);
int GetMediaEndTimeFrame(ReaProject* project, int itemIndex);
int GetSelectedMediaEndTimeFrame(ReaProject* project, int selectedItemIndex);
int GetTrackMediaEndTimeFrame(ReaProject* project, int trackIndex, int itemIndex);
int GetSelectedTrackMediaEndTimeFrame(ReaProject* project, int selectedTrackIndex, int itemIndex);

// Fade shapes (cut toward zero) and lengths in seconds (rounded to 2 decimals) (11).
bool GetMediaItemFade(MediaItem* item, int* inShape, double* inLength, int* outShape, double* outLength);
bool GetMediaFade(ReaProject* project, int itemIndex, int* inShape, double* inLength, int* outShape,
                  double* outLength);
bool GetSelectedMediaFade(ReaProject* project, int selectedItemIndex, int* inShape, double* inLength, int* outShape,
                          double* outLength);
bool GetTrackMediaFade(ReaProject* project, int trackIndex, int itemIndex, int* inShape, double* inLength,
                       int* outShape, double* outLength);
bool GetSelectedTrackMediaFade(ReaProject* project, int selectedTrackIndex, int itemIndex, int* inShape,
                               double* inLength, int* outShape, double* outLength);

// Sets both fades; a write the host refuses goes unreported (11).
bool SetMediaItemFade(MediaItem* item, int inShape, double inLength, int outShape, double outLength);
bool SetMediaFade(ReaProject* project, int itemIndex, int inShape, double inLength, int outShape, double outLength);
bool SetSelectedMediaFade(ReaProject* project, int selectedItemIndex, int inShape, double inLength, int outShape,
                          double outLength);
bool SetTrackMediaFade(ReaProject* project, int trackIndex, int itemIndex, int inShape, double inLength, int outShape,
                       double outLength);
bool SetSelectedTrackMediaFade(ReaProject* project, int selectedTrackIndex, int itemIndex, int inShape,
                               double inLength, int outShape, double outLength);

// Item volume in dB, rounded to 2 decimals; a silent item reads minus infinity (11).
bool GetMediaItemVolume(MediaItem* item, double* dB);
bool GetMediaVolume(ReaProject* project, int itemIndex, double* dB);
bool GetSelectedMediaVolume(ReaProject* project, int selectedItemIndex, double* dB);
bool GetTrackMediaVolume(ReaProject* project, int trackIndex, int itemIndex, double* dB);
bool GetSelectedTrackMediaVolume(ReaProject* project, int selectedTrackIndex, int itemIndex, double* dB);

// Sets the item volume in dB (11, 14).
bool SetMediaItemVolume(MediaItem* item, double dB);
bool SetMediaVolume(ReaProject* project, int itemIndex, double dB);
bool SetSelectedMediaVolume(ReaProject* project, int selectedItemIndex, double dB);
bool SetTrackMediaVolume(ReaProject* project, int trackIndex, int itemIndex, double dB);
bool SetSelectedTrackMediaVolume(ReaProject* project, int selectedTrackIndex, int itemIndex, double dB);

// Adds dB to the item volume (11, 14).
bool SetMediaItemAddVolume(MediaItem* item, double dB);
bool SetMediaAddVolume(ReaProject* project, int itemIndex, double dB);
bool SetSelectedMediaAddVolume(ReaProject* project, int selectedItemIndex, double dB);
bool SetTrackMediaAddVolume(ReaProject* project, int trackIndex, int itemIndex, double dB);
bool SetSelectedTrackMediaAddVolume(ReaProject* project, int selectedTrackIndex, int itemIndex, double dB);

// The take's pitch (11, 12).
bool GetMediaItemPitch(MediaItem* item, double* pitch);
bool GetMediaPitch(ReaProject* project, int itemIndex, double* pitch);
bool GetSelectedMediaPitch(ReaProject* project, int selectedItemIndex, double* pitch);
bool GetTrackMediaPitch(ReaProject* project, int trackIndex, int itemIndex, double* pitch);
bool GetSelectedTrackMediaPitch(ReaProject* project, int selectedTrackIndex, int itemIndex, double* pitch);

// Sets the take's pitch (11, 12, 14).
bool SetMediaItemPitch(MediaItem* item, double pitch);
bool SetMediaPitch(ReaProject* project, int itemIndex, double pitch);
bool SetSelectedMediaPitch(ReaProject* project, int selectedItemIndex, double pitch);
bool SetTrackMediaPitch(ReaProject* project, int trackIndex, int itemIndex, double pitch);
bool SetSelectedTrackMediaPitch(ReaProject* project, int selectedTrackIndex, int itemIndex, double pitch);

// Adds to the take's pitch (11, 12, 14).
bool SetMediaItemAddPitch(MediaItem* item, double pitch);
bool SetMediaAddPitch(ReaProject* project, int itemIndex, double pitch);
bool SetSelectedMediaAddPitch(ReaProject* project, int selectedItemIndex, double pitch);
bool SetTrackMediaAddPitch(ReaProject* project, int trackIndex, int itemIndex, double pitch);
bool SetSelectedTrackMediaAddPitch(ReaProject* project, int selectedTrackIndex, int itemIndex, double pitch);

// The take's play rate (11, 12).
bool GetMediaItemRate(MediaItem* item, double* rate);
bool GetMediaRate(ReaProject* project, int itemIndex, double* rate);
bool GetSelectedMediaRate(ReaProject* project, int selectedItemIndex, double* rate);
bool GetTrackMediaRate(ReaProject* project, int trackIndex, int itemIndex, double* rate);
bool GetSelectedTrackMediaRate(ReaProject* project, int selectedTrackIndex, int itemIndex, double* rate);

// Sets the take's play rate and rescales the item's length and fades so that the same audio
// plays; refused writes go unreported (11, 12, 23 for a rate that is not above 0).
bool SetMediaItemRate(MediaItem* item, double rate);
bool SetMediaRate(ReaProject* project, int itemIndex, double rate);
bool SetSelectedMediaRate(ReaProject* project, int selectedItemIndex, double rate);
bool SetTrackMediaRate(ReaProject* project, int trackIndex, int itemIndex, double rate);
bool SetSelectedTrackMediaRate(ReaProject* project, int selectedTrackIndex, int itemIndex, double rate);

}  // namespace qv_api::mediaItem
