#pragma once
// Functions of the SWS extension, an optional outside host extension. The library does not
// bind them at load: it looks each up by name through the host's plug-in record when it
// needs it, and a name the host does not know means the extension is not installed.
#include "sdk/host/reaper_types.h"

namespace sws_api {

// Loudness of a take; the last output is the momentary maximum (LUFS). True when analysed.
using NF_AnalyzeTakeLoudness_fn = bool (*)(MediaItem_Take* take, bool analyzeTruePeak, double* lufsIntegratedOut,
                                           double* rangeOut, double* truePeakOut, double* truePeakPosOut,
                                           double* shortTermMaxOut, double* momentaryMaxOut);
// The item's maximum peak, in dB.
using NF_GetMediaItemMaxPeak_fn = double (*)(MediaItem* item);
// The item's average RMS, in dB.
using NF_GetMediaItemAverageRMS_fn = double (*)(MediaItem* item);

}  // namespace sws_api
