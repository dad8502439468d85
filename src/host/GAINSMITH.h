#pragma once
// qv_api::GAINSMITH: sets the volume of host media items so that their measured level meets
// the target of a loudness table, less an additional volume applied elsewhere (the Wwise-side
// volume of the item's sound). Measurements come from the SWS extension, looked up by name
// through the host's plug-in record at every call.
#include <stdexcept>
#include <vector>

#include "core/values/LoudnessRecord.h"
#include "core/values/MiddlewareInfo.h"
#include "sdk/host/reaper_types.h"
#include "sdk/host/sws_api.h"

namespace qv_api::GAINSMITH {

// The measurement to match; any value outside 0 to 4 acts as MomentaryMaxOrRms.
enum VolumeType : int {
  MomentaryMax = 0,       // momentary maximum loudness; changed only while the item is above -60 dB
  MomentaryMaxOrRms = 1,  // momentary maximum, or average RMS + 3.3 when it is below -100
  AverageRms = 2,         // average RMS
  MaxPeak = 3,            // maximum peak
  TableOnly = 4,          // no measurement: the volume becomes target - additional volume
};

// The SWS functions of the current call, rewritten by the look-up at the start of each call.
extern sws_api::NF_AnalyzeTakeLoudness_fn NF_AnalyzeTakeLoudness;
extern sws_api::NF_GetMediaItemMaxPeak_fn NF_GetMediaItemMaxPeak;
extern sws_api::NF_GetMediaItemAverageRMS_fn NF_GetMediaItemAverageRMS;

// An SWS function the host does not know (the extension is not installed).
class function_unload_exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sets the item's volume ("D_VOL") to meet its table loudness less additionalVolume, in dB.
// 0; 1 with code 25 (an SWS function is missing; the dependency dialog was shown), 11 (not a
// media item), 12 (no active take, so no name to match), 27 (no table entry), 1 (anything
// else, a measurement without a finite value or a new volume that is not finite among them;
// the item then keeps its volume).
int GAINSMITH_SetVolumeForMediaItem(MediaItem* item, std::vector<qv_object::LoudnessRecord>& loudnessTable,
                                    VolumeType volumeType, double additionalVolume);
// The item at itemID of proj (null: the current project), then as above.
int GAINSMITH_SetVolumeForMediaId(ReaProject* proj, int itemID, std::vector<qv_object::LoudnessRecord>& loudnessTable,
                                  VolumeType volumeType, double additionalVolume);
// The selected item at selectedItemID of proj, then as above.
int GAINSMITH_SetVolumeForSelectedMediaId(ReaProject* proj, int selectedItemID,
                                          std::vector<qv_object::LoudnessRecord>& loudnessTable,
                                          VolumeType volumeType, double additionalVolume);
// Every item in order, each with the Volume of the first entry of additionalVolumeList for
// that item as its additional volume (0 without one). 0; 1 with code 26 when any item failed
// (each failed item stored its own code first); the other items keep their new volumes.
int GAINSMITH_SetVolumeForMediaItemList(std::vector<MediaItem*>& itemList,
                                        std::vector<qv_object::LoudnessRecord>& loudnessTable, VolumeType volumeType,
                                        std::vector<qv_object::MiddlewareInfo>& additionalVolumeList);

// The target for the item's name: the first record whose Name is empty or occurs in the name
// (case-sensitive), else the last record named exactly "default". False when there is none.
// Stores and clears no code of its own.
bool GAINSMITH_GetLoudnessInTable(MediaItem* item, std::vector<qv_object::LoudnessRecord>& table,
                                  double& loudnessOut);

}  // namespace qv_api::GAINSMITH
