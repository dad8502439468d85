#include "host/cursol.h"

#include "host/host_api.h"
#include "host/item_access.h"
#include "host/item_frame.h"

namespace qv_api::cursol {

namespace {

// The cursor functions run in the item families' frame: cleared on start, coded failures stored.
using mediaItem::item_frame;

// Sends the edit cursor to the project end and reads the base a from-end time counts from.
double end_base(ReaProject* project) {
  host_api::call(CSurf_GoEnd);
  double base = 0.0;
  GetPlayCursorPosition(project, &base);
  return base;
}

void move_edit_cursor(ReaProject* project, double seconds) {
  host_api::call(SetEditCurPos2, project, seconds, true, true);
}

}  // namespace

bool GetPlayCursorPosition(ReaProject* project, double* position) {
  return item_frame(false, [&] {
    const bool running = host_api::call(GetPlayState) != 0;
    *position = running ? host_api::call(GetPlayPositionEx, project) : host_api::call(GetCursorPositionEx, project);
    return true;
  });
}

bool SetPlayCursorPosition(ReaProject* project, int fromEnd, double seconds, double* position) {
  return item_frame(false, [&] {
    const double target = fromEnd != 0 ? seconds + end_base(project) : seconds;
    move_edit_cursor(project, target);
    return GetPlayCursorPosition(project, position);
  });
}

bool SetPlayCursorPositionFrame(ReaProject* project, int fromEnd, int frames, int* framesOut) {
  return item_frame(false, [&] {
    bool dropFrame = false;
    const double rate = host_api::call(TimeMap_curFrameRate, project, &dropFrame);
    // Without a usable frame rate the cursor would go to an infinite or undefined time.
    if (!(rate > 0.0)) qv_error::fail(qv_error::Unexpected);
    const double seconds = frames / rate;
    if (fromEnd != 0) {
      const double target = seconds + end_base(project);
      move_edit_cursor(project, target);
      *framesOut = mediaItem::frames_of(target, rate);
    } else {
      move_edit_cursor(project, seconds);
      *framesOut = frames;
    }
    return true;
  });
}

}  // namespace qv_api::cursol
