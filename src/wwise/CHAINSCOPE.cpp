// CHAINSCOPE: finds the Wwise Sound named after a host media item and measures its total
// volume.
#include "wwise/CHAINSCOPE.h"

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"
#include "core/utility/json_utility.h"
#include "host/item_access.h"
#include "host/item_locators.h"
#include "host/mediaItem.h"
#include "wwise/Wwise.h"
#include "wwise/wwise_frame.h"

namespace qv_api {
namespace CHAINSCOPE {

using qv_object::MiddlewareInfo;
using qv_object::qv_WwiseObject;

namespace {

// What every scan of one request shares: where to look and how to measure.
struct Scan {
  // Every member is a reference to the public function's arguments, so a Scan is built per call
  // and must not outlive it; the list scan shares one Scan across all its items.
  const std::string& language;
  const std::string& parentID;
  std::vector<std::string>& busExcludeList;
  std::vector<std::string>& actorExcludeList;
  std::vector<qv_WwiseObject>& busAdditions;
};

// Measures the item's Sound into out; failures thrown.
void measure(MediaItem* item, const Scan& scan, MiddlewareInfo& out) {
  // Checked before anything is read, so a null item (what a locator gives for an index with no
  // item) fails here rather than in the name lookup.
  mediaItem::check::item(item);
  char name[1024] = {};
  if (!mediaItem::GetMediaItemName(item, name, sizeof name)) {
    // GetMediaItemName reports failure only through its result and the bridge's stored code; when
    // no code was stored, Unexpected keeps the failure from turning into a 0 return.
    const int code = Bridge_IF::last_errorCode();
    throw qv_error::CommonExeption(code != 0 ? code : qv_error::Unexpected);
  }
  // A take named ".wav" (or nothing) has no name left; searching without a name would
  // measure whichever Sound comes first.
  if (name[0] == '\0') throw qv_error::CommonExeption(qv_error::NoMatchingWwiseSound);
  std::vector<qv_WwiseObject> sounds;
  // An exact match (isPartialMatch false) below parentID; when several Sounds share the name, only
  // the first one the search returns is measured.
  Wwise::Wwise_SearchSoundItemFromName(scan.parentID, name, false, sounds);
  if (sounds.empty()) throw qv_error::CommonExeption(qv_error::NoMatchingWwiseSound);
  double total = 0.0;
  Wwise::Wwise_GetTotalVolume(sounds.front().ID->value, scan.language, scan.busExcludeList, scan.actorExcludeList,
                              scan.busAdditions, total);
  // Written only after the total succeeded, so a throw anywhere above leaves out untouched.
  out.Item->set(item);
  out.Volume->set(total);
}

// The scan of the item that locate() finds (which may be none).
template <class Locate>
int scan_one(Locate&& locate, const Scan& scan, MiddlewareInfo& out) {
  // locate() runs inside the frame, so a locator that throws is caught and stored just like a
  // failing measure; the frame yields 0, or 1 with the code stored.
  return Wwise::frame::run_host([&] { measure(locate(), scan, out); });
}

}  // namespace

int CHAINSCOPE_Wwise_GetVolumeForMediaItem(MediaItem* item, std::string language, std::string parentID,
                                           std::vector<std::string>& busExcludeList,
                                           std::vector<std::string>& actorExcludeList,
                                           std::vector<qv_WwiseObject>& busAdditions,
                                           MiddlewareInfo& middlewareInfoOut) {
  const Scan scan{language, parentID, busExcludeList, actorExcludeList, busAdditions};
  return scan_one([&] { return item; }, scan, middlewareInfoOut);
}

int CHAINSCOPE_Wwise_GetVolumeForMediaId(ReaProject* proj, int itemID, std::string language, std::string parentID,
                                         std::vector<std::string>& busExcludeList,
                                         std::vector<std::string>& actorExcludeList,
                                         std::vector<qv_WwiseObject>& busAdditions, MiddlewareInfo& middlewareInfoOut) {
  const Scan scan{language, parentID, busExcludeList, actorExcludeList, busAdditions};
  // The index is resolved inside the frame; an index with no item gives a null item that measure()
  // rejects.
  return scan_one([&] { return mediaItem::locate::item_at(proj, itemID); }, scan, middlewareInfoOut);
}

int CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId(ReaProject* proj, int selectedItemID, std::string language,
                                                 std::string parentID, std::vector<std::string>& busExcludeList,
                                                 std::vector<std::string>& actorExcludeList,
                                                 std::vector<qv_WwiseObject>& busAdditions,
                                                 MiddlewareInfo& middlewareInfoOut) {
  const Scan scan{language, parentID, busExcludeList, actorExcludeList, busAdditions};
  return scan_one([&] { return mediaItem::locate::selected_item_at(proj, selectedItemID); }, scan, middlewareInfoOut);
}

int CHAINSCOPE_Wwise_GetVolumeForMediaItemList(std::vector<MediaItem*>& itemList, std::string language,
                                               std::string parentID, std::vector<std::string>& busExcludeList,
                                               std::vector<std::string>& actorExcludeList,
                                               std::vector<qv_WwiseObject>& busAdditions,
                                               std::vector<MiddlewareInfo>& middlewareInfoListOut) {
  const Scan scan{language, parentID, busExcludeList, actorExcludeList, busAdditions};
  bool anyFailed = false;
  // Results are appended after whatever middlewareInfoListOut already holds; it is not cleared
  // first.
  for (MediaItem* item : itemList) {
    MiddlewareInfo info;  // fresh cells for every result
    // Every item is scanned even after a failure, so one bad item does not hide the results of the
    // rest.
    if (scan_one([&] { return item; }, scan, info) == 0) {
      middlewareInfoListOut.push_back(info);
    } else {
      anyFailed = true;  // the item's own code is stored; the next scan or the 26 replaces it
    }
  }
  if (anyFailed) {
    // 26 replaces the code of the last failing item; which items failed shows only through their
    // Item missing from the results.
    Bridge_IF::set_errorCode(qv_error::ListElementFailed);
    return 1;
  }
  // An empty list runs no scan, so this reset is what clears a code left from before; an empty
  // list returns 0 with no results.
  Bridge_IF::reset_errorCode();
  return 0;
}

std::tuple<std::vector<std::string>, std::vector<std::string>, std::vector<qv_WwiseObject>> GetOptions(
    nlohmann::json options) {
  std::tuple<std::vector<std::string>, std::vector<std::string>, std::vector<qv_WwiseObject>> lists;
  // A null, array or text options value gives three empty lists, that is no exclusions and no
  // additions.
  if (!options.is_object()) return lists;
  auto& busExcludes = std::get<0>(lists);
  auto& actorExcludes = std::get<1>(lists);
  auto& busAdditions = std::get<2>(lists);  // a plain reference: C++17 lambdas cannot capture bindings
  if (auto it = options.find("ExcludeBusList"); it != options.end())
    busExcludes = json_utility::get_array<std::string>(*it);
  if (auto it = options.find("ExcludeActorList"); it != options.end()) {
    actorExcludes = json_utility::get_array<std::string>(*it);
  }
  auto add = [&](const nlohmann::json& element) {
    if (!element.is_object()) return;
    auto name = element.find("Name");
    auto volume = element.find("Volume");
    // is_number accepts integers too and get<double> converts them: {"Name": "Reverb", "Volume":
    // -3} adds Volume -3.0, while a text Volume such as "-3" is skipped.
    if (name == element.end() || volume == element.end() || !name->is_string() || !volume->is_number()) return;
    // Only Name and Volume are set; every other cell of the addition stays unset.
    qv_WwiseObject addition;
    addition.Name->set(name->get<std::string>());
    addition.Volume->set(volume->get<double>());
    busAdditions.push_back(addition);
  };
  if (auto it = options.find("AddBusList"); it != options.end()) {
    // A single object counts as a one-element list; any other non-array value reaches add() and is
    // dropped there, so "AddBusList": 5 adds nothing.
    if (it->is_array()) {
      for (const nlohmann::json& element : *it) add(element);
    } else {
      add(*it);
    }
  }
  return lists;
}

}  // namespace CHAINSCOPE
}  // namespace qv_api
