#pragma once
// qv_api::cursol: where a project plays or where its edit cursor stands, and moving the edit
// cursor to a time in seconds or in frames, from the project start or from its end. Frames count
// at the frame rate the host reports for the project. A null project is the current one; a
// from-end flag of any value but 0 measures from the project end. The out pointers must be valid.
#include "sdk/host/reaper_types.h"

namespace qv_api::cursol {

// The play position while the transport runs, else the edit cursor. Always true.
bool GetPlayCursorPosition(ReaProject* project, double* position);

// Moves the edit cursor (scrolling the view to it and moving playback along) to seconds, from the
// start or from the end; position is then read back as GetPlayCursorPosition reads it, so while
// the transport runs it is the play position. From the end the base is what
// GetPlayCursorPosition reads once the cursor has gone to the end. Always true.
bool SetPlayCursorPosition(ReaProject* project, int fromEnd, double seconds, double* position);

// The same for a frame count. From the start, framesOut is the count given; from the end, the
// target time in frames (cut toward zero, so 1/3 s at 30 fps is 9 frames). False with code 1,
// the cursor untouched, when the host reports no usable frame rate.
bool SetPlayCursorPositionFrame(ReaProject* project, int fromEnd, int frames, int* framesOut);

}  // namespace qv_api::cursol
