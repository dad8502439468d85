// The item forms of the property families of qv_api::mediaItem (the take name lives in
// mediaItem.cpp, the locator forms in mediaItem_locators.cpp).
#include "host/mediaItem_properties.h"

#include "core/utility/common.h"
#include "host/item_access.h"
#include "host/item_frame.h"

namespace qv_api::mediaItem {

namespace {

// A getter's frame: read runs on the checked item, take or source, and its value is handed out
// only once everything has succeeded.
template <typename T, typename Read>
bool get_item(MediaItem* item, T* out, Read&& read) {
  return item_frame(false, [&] {
    const T value = read(check::item(item));
    *out = value;
    return true;
  });
}

template <typename T, typename Read>
bool get_take(MediaItem* item, T* out, Read&& read) {
  return get_item(item, out, [&](MediaItem* checked) { return read(check::active_take(checked)); });
}

template <typename T, typename Read>
bool get_source(MediaItem* item, T* out, Read&& read) {
  return get_take(item, out, [&](MediaItem_Take* take) { return read(check::source(take)); });
}

// A setter's frame: write runs on the checked item or take.
template <typename Write>
bool change_item(MediaItem* item, Write&& write) {
  return item_frame(false, [&] {
    write(check::item(item));
    return true;
  });
}

template <typename Write>
bool change_take(MediaItem* item, Write&& write) {
  return change_item(item, [&](MediaItem* checked) { write(check::active_take(checked)); });
}

double frame_rate_of(ReaProject* project) { return host_api::call(TimeMap_curFrameRate, project, nullptr); }

}  // namespace

bool GetMediaItemBitRate(MediaItem* item, int* bitsPerSample) {
  return get_source(item, bitsPerSample, [](PCM_source* source) { return source->GetBitsPerSample(); });
}

bool GetMediaItemSampleRate(MediaItem* item, int* sampleRate) {
  return get_source(item, sampleRate, [](PCM_source* source) { return host_api::call(GetMediaSourceSampleRate, source); });
}

bool GetMediaItemNumChannels(MediaItem* item, int* channels) {
  return get_take(item, channels, [](MediaItem_Take* take) {
    PCM_source* source = check::source(take);
    const double mode = take_value(take, "I_CHANMODE");
    const int sourceChannels = host_api::call(GetMediaSourceNumChannels, source);
    if (sourceChannels == 1) return 1;
    if (mode <= 1.0) return sourceChannels;
    if (mode >= 2.0 && mode < 67.0) return 1;  // one channel of the source picked
    return 2;
  });
}

bool GetMediaItemChannelMode(MediaItem* item, int* mode) {
  return get_take(item, mode, [](MediaItem_Take* take) { return truncate_to_int(take_value(take, "I_CHANMODE")); });
}

bool SetMediaItemChannelMode(MediaItem* item, int mode) {
  return change_take(item, [&](MediaItem_Take* take) {
    check::written(set_take_value(take, "I_CHANMODE", mode));
    update_arrange();
  });
}

bool GetMediaItemMute(MediaItem* item, bool* muted) {
  return get_item(item, muted, [](MediaItem* checked) { return item_value(checked, "B_MUTE") != 0.0; });
}

bool SetMediaItemMute(MediaItem* item, bool muted) {
  return change_item(item, [&](MediaItem* checked) {
    check::written(set_item_value(checked, "B_MUTE", muted ? 1.0 : 0.0));
    update_arrange();
  });
}

bool GetMediaItemStartTimeSeconds(MediaItem* item, double* seconds) {
  return get_item(item, seconds, [](MediaItem* checked) { return item_value(checked, "D_POSITION"); });
}

bool GetMediaItemStartTimeFrame(MediaItem* item, int* frames) {
  return get_item(item, frames, [](MediaItem* checked) {
    const double rate = frame_rate_of(host_api::call(GetItemProjectContext, checked));
    return frames_of(item_value(checked, "D_POSITION"), rate);
  });
}

bool SetMediaItemStartTimeSeconds(MediaItem* item, double seconds) {
  return change_item(item, [&](MediaItem* checked) {
    if (seconds < 0.0) check::fail(qv_error::NegativeStartPosition);
    check::written(set_item_value(checked, "D_POSITION", seconds));
  });
}

bool SetMediaItemStartTimeFrame(MediaItem* item, double frames) {
  return change_item(item, [&](MediaItem* checked) {
    if (frames < 0.0) check::fail(qv_error::NegativeStartPosition);
    // Frames count at the current project's rate, whichever project holds the item.
    const double rate = frame_rate_of(nullptr);
    // A host without a usable frame rate would put the item at an infinite time.
    if (!(rate > 0.0)) check::fail(qv_error::Unexpected);
    check::written(set_item_value(checked, "D_POSITION", frames / rate));
  });
}

bool GetMediaItemLength(MediaItem* item, double* seconds) {
  return get_item(item, seconds, [](MediaItem* checked) { return item_value(checked, "D_LENGTH"); });
}

bool GetMediaItemEndTime(MediaItem* item, double* seconds) {
  return get_item(item, seconds, [](MediaItem* checked) {
    return item_value(checked, "D_POSITION") + item_value(checked, "D_LENGTH");
  });
}

int GetMediaItemEndTimeFrame(MediaItem* item) {
  return item_frame_catch_all(0, [&] {
    double end = 0.0;
    // The end-time read checks the item and stores its own code; that code is this one's too.
    if (!GetMediaItemEndTime(item, &end)) check::fail(Bridge_IF::last_errorCode());
    Bridge_IF::reset_errorCode();
    return frames_of(end, frame_rate_of(host_api::call(GetItemProjectContext, item)));
  });
}

bool GetMediaItemFade(MediaItem* item, int* inShape, double* inLength, int* outShape, double* outLength) {
  return item_frame(false, [&] {
    check::item(item);
    const double in = qv_utility::round(item_value(item, "D_FADEINLEN"), 2);
    const double out = qv_utility::round(item_value(item, "D_FADEOUTLEN"), 2);
    const int inKind = truncate_to_int(item_value(item, "C_FADEINSHAPE"));
    const int outKind = truncate_to_int(item_value(item, "C_FADEOUTSHAPE"));
    *inShape = inKind;
    *inLength = in;
    *outShape = outKind;
    *outLength = out;
    return true;
  });
}

bool SetMediaItemFade(MediaItem* item, int inShape, double inLength, int outShape, double outLength) {
  return change_item(item, [&](MediaItem* checked) {
    // Fades are best effort: a refused write is not reported.
    set_item_value(checked, "C_FADEINSHAPE", inShape);
    set_item_value(checked, "C_FADEOUTSHAPE", outShape);
    set_item_value(checked, "D_FADEINLEN", inLength);
    set_item_value(checked, "D_FADEOUTLEN", outLength);
    update_arrange();
  });
}

bool GetMediaItemVolume(MediaItem* item, double* dB) {
  return get_item(item, dB, [](MediaItem* checked) {
    return qv_utility::round(qv_utility::to_dB(item_value(checked, "D_VOL")), 2);
  });
}

bool SetMediaItemVolume(MediaItem* item, double dB) {
  return change_item(item, [&](MediaItem* checked) {
    check::written(set_item_value(checked, "D_VOL", qv_utility::to_reaper_volume(dB)));
    update_arrange();
  });
}

bool SetMediaItemAddVolume(MediaItem* item, double dB) {
  return change_item(item, [&](MediaItem* checked) {
    const double current = qv_utility::to_dB(item_value(checked, "D_VOL"));  // not rounded
    check::written(set_item_value(checked, "D_VOL", qv_utility::to_reaper_volume(current + dB)));
    update_arrange();
  });
}

bool GetMediaItemPitch(MediaItem* item, double* pitch) {
  return get_take(item, pitch, [](MediaItem_Take* take) { return take_value(take, "D_PITCH"); });
}

bool SetMediaItemPitch(MediaItem* item, double pitch) {
  return change_take(item, [&](MediaItem_Take* take) {
    check::written(set_take_value(take, "D_PITCH", pitch));
    update_arrange();
  });
}

bool SetMediaItemAddPitch(MediaItem* item, double pitch) {
  return change_take(item, [&](MediaItem_Take* take) {
    check::written(set_take_value(take, "D_PITCH", take_value(take, "D_PITCH") + pitch));
    update_arrange();
  });
}

bool GetMediaItemRate(MediaItem* item, double* rate) {
  return get_take(item, rate, [](MediaItem_Take* take) { return take_value(take, "D_PLAYRATE"); });
}

bool SetMediaItemRate(MediaItem* item, double rate) {
  return change_item(item, [&](MediaItem* checked) {
    MediaItem_Take* take = check::active_take(checked);
    // A rate of 0 or below (or not a number) would give the item an infinite or negative length.
    if (!(rate > 0.0)) check::fail(qv_error::OutOfRange);
    const double scale = rate / take_value(take, "D_PLAYRATE");
    set_item_value(checked, "D_LENGTH", item_value(checked, "D_LENGTH") / scale);
    set_take_value(take, "D_PLAYRATE", rate);
    // The fades are read after the rate is written: the host may adjust them with the rate.
    set_item_value(checked, "D_FADEINLEN", item_value(checked, "D_FADEINLEN") / scale);
    set_item_value(checked, "D_FADEOUTLEN", item_value(checked, "D_FADEOUTLEN") / scale);
    update_arrange();
  });
}

}  // namespace qv_api::mediaItem
