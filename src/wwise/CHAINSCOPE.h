#pragma once
// qv_api::CHAINSCOPE: the Wwise-side volume of host media items. An item's name (its active
// take's name without extension) names a Sound of the Wwise project; a scan reports that
// Sound's total volume (qv_api::Wwise::Wwise_GetTotalVolume) together with the item.
//
// The scans return 0 on success and 1 on failure, the failure's code stored through the
// bridge; they never throw. Codes: 11 not a media item of the host (also a null item from an
// index with none), 12 no active take, 29 no Sound of the item's name below parentID (or in
// the whole project when parentID is empty), or a name that is empty once its extension is
// gone; the codes of the search and of the total (36, 37, 38, 39, 40, 41, 1); 26 for a list
// of which at least one item failed.
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "core/values/MiddlewareInfo.h"
#include "core/values/qv_WwiseObject.h"
#include "sdk/host/reaper_types.h"

namespace qv_api {
namespace CHAINSCOPE {

// middlewareInfoOut gets Item and Volume, and only on success.
int CHAINSCOPE_Wwise_GetVolumeForMediaItem(MediaItem* item, std::string language, std::string parentID,
                                           std::vector<std::string>& busExcludeList,
                                           std::vector<std::string>& actorExcludeList,
                                           std::vector<qv_object::qv_WwiseObject>& busAdditions,
                                           qv_object::MiddlewareInfo& middlewareInfoOut);
// The item at index itemID of the project.
int CHAINSCOPE_Wwise_GetVolumeForMediaId(ReaProject* proj, int itemID, std::string language, std::string parentID,
                                         std::vector<std::string>& busExcludeList,
                                         std::vector<std::string>& actorExcludeList,
                                         std::vector<qv_object::qv_WwiseObject>& busAdditions,
                                         qv_object::MiddlewareInfo& middlewareInfoOut);
// The item at index selectedItemID of the project's selected items.
int CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId(ReaProject* proj, int selectedItemID, std::string language,
                                                 std::string parentID, std::vector<std::string>& busExcludeList,
                                                 std::vector<std::string>& actorExcludeList,
                                                 std::vector<qv_object::qv_WwiseObject>& busAdditions,
                                                 qv_object::MiddlewareInfo& middlewareInfoOut);
// Appends one result per item that succeeded, in list order; the others are left out (pair
// results with items through Item). 26 when any item failed.
int CHAINSCOPE_Wwise_GetVolumeForMediaItemList(std::vector<MediaItem*>& itemList, std::string language,
                                               std::string parentID, std::vector<std::string>& busExcludeList,
                                               std::vector<std::string>& actorExcludeList,
                                               std::vector<qv_object::qv_WwiseObject>& busAdditions,
                                               std::vector<qv_object::MiddlewareInfo>& middlewareInfoListOut);

// The options object of the scripts ({"ExcludeBusList": [texts], "ExcludeActorList": [texts],
// "AddBusList": [{"Name": text, "Volume": number}] or one such object}) as the three lists of
// the total volume: bus exclusions, actor exclusions, bus additions (Name and Volume set).
// Elements of the wrong shape are skipped; anything but an object gives three empty lists.
std::tuple<std::vector<std::string>, std::vector<std::string>, std::vector<qv_object::qv_WwiseObject>> GetOptions(
    nlohmann::json options);

}  // namespace CHAINSCOPE
}  // namespace qv_api
