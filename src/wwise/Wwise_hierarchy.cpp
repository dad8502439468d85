// Hierarchy reads (children, actor ancestors, the bus walk, user auxiliary sends) and the
// total volume that the Wwise project applies to an object.
#include <array>
#include <unordered_map>

#include "core/errors/Bridge_IF.h"
#include "core/utility/common.h"
#include "wwise/Wwise.h"
#include "wwise/waapi_client.h"
#include "wwise/waql.h"
#include "wwise/wwise_frame.h"
#include "wwise/wwise_read.h"

namespace qv_api {
namespace Wwise {

using qv_object::qv_WwiseObject;
using qv_waapi_client::AkJson;
using qv_waapi_client::AkVariant;
using read::query;
using read::text_of;

namespace {

const char* const kMasterBusName = "Master Audio Bus";

// How many entries one bus walk may list. Real routings list tens; sends that fan out level
// after level (every bus of one level sending to each bus of the next) double the routes at
// each level without forming a ring, and would be listed without end in sight.
constexpr size_t kMaxBusesListed = 1000;

// Folders and work units organise the project; they carry no volume of their own.
bool is_container_only(const AkJson& entry) {
  const std::string& type = text_of(entry, "type");
  return type == "Folder" || type == "WorkUnit";
}

// The identifiers of the entries that carry one, in reply order.
template <class Add>
void for_each_id(const AkJson& reply, Add&& add) {
  for (const AkJson& entry : read::entries(reply)) {
    if (entry.HasKey("id")) add(text_of(entry, "id"));
  }
}

// A bus still to be walked, and which pending bus's walk found it (-1: the object's own output
// bus or sends). Following `from` back gives the route that led to the bus.
struct PendingBus {
  std::string id;
  long from;
};

bool on_route(const std::vector<PendingBus>& pending, long at, const std::string& id) {
  for (; at >= 0; at = pending[static_cast<size_t>(at)].from) {
    if (pending[static_cast<size_t>(at)].id == id) return true;
  }
  return false;
}

// The send keys of the four user auxiliary sends, in send order.
struct SendKeys {
  const char* id;
  const char* name;
  const char* volume;
};
constexpr std::array<SendKeys, 4> kSendKeys{{
    {"UserAuxSend0.id", "UserAuxSend0.name", "UserAuxSendVolume0"},
    {"UserAuxSend1.id", "UserAuxSend1.name", "UserAuxSendVolume1"},
    {"UserAuxSend2.id", "UserAuxSend2.name", "UserAuxSendVolume2"},
    {"UserAuxSend3.id", "UserAuxSend3.name", "UserAuxSendVolume3"},
}};

// A sub-read that reports failure only through the stored code ends the total with that code.
void check_stored_code() { frame::check(Bridge_IF::last_errorCode()); }

}  // namespace

int Wwise_GetChildrenList(std::string itemID, bool isRecursive, std::vector<qv_WwiseObject>& out) {
  return frame::run([&] {
    if (itemID.empty()) throw qv_error::CommonExeption(qv_error::EmptyObjectId);
    const char* pattern =
        isRecursive ? "$ from object \"%s\" select descendants " : "$ from object \"%s\" select children ";
    AkJson result;
    frame::check(query(waql::format(pattern, itemID),
                       read::return_options({"id", "name", "path", "audioSourceLanguage.name"}), result));
    const auto& entries = read::entries(result);
    out.reserve(out.size() + entries.size());
    for (const AkJson& entry : entries) {
      qv_WwiseObject child;
      read::text(entry, "id", child.ID);
      read::text(entry, "name", child.Name);
      read::text(entry, "path", child.Path);
      read::text(entry, "audioSourceLanguage.name", child.Language);
      out.push_back(child);
    }
    return 0;
  });
}

int Wwise_GetAllActorAncestorList(std::string itemID, std::vector<std::string>& excludeList,
                                  std::vector<qv_WwiseObject>& out) {
  return frame::run([&] {
    AkJson result;
    frame::check(query(waql::format("$ from object \"%s\" select ancestors ", itemID),
                       read::return_options({"id", "name", "type", "Volume", "MakeUpGain"}), result));
    for (const AkJson& entry : read::entries(result)) {
      if (is_container_only(entry) || qv_utility::is_contain(excludeList, text_of(entry, "name"))) continue;
      qv_WwiseObject ancestor;
      read::text(entry, "id", ancestor.ID);
      read::text(entry, "name", ancestor.Name);
      read::real(entry, "Volume", ancestor.Volume);
      read::real(entry, "MakeUpGain", ancestor.MakeUpGain);
      out.push_back(ancestor);
    }
    return 0;
  });
}

int Wwise_GetAllBusAncestorList(std::string itemID, std::vector<std::string>& excludeList,
                                std::vector<qv_WwiseObject>& busListOut, int& masterCountOut) {
  return frame::run([&] {
    masterCountOut = 0;
    std::vector<PendingBus> pending;
    AkJson start;
    frame::check(query(waql::format("$ from object \"%s\" select OutputBus, UserAuxSend0, UserAuxSend1, "
                                    "UserAuxSend2, UserAuxSend3 ",
                                    itemID),
                       read::return_options({"id"}), start));
    for_each_id(start, [&](const std::string& id) { pending.push_back({id, -1}); });

    // A bus reached along several routes is listed on each, but its answers do not change
    // within one walk: each is asked once, by identifier.
    std::unordered_map<std::string, AkJson> chains;
    std::unordered_map<std::string, std::vector<std::string>> sendsOf;
    size_t listed = 0;

    // The list grows while it is walked: index it, and copy the identifier out.
    for (size_t i = 0; i < pending.size(); ++i) {
      const std::string busID = pending[i].id;
      auto known = chains.find(busID);
      if (known == chains.end()) {
        AkJson chain;
        frame::check(query(waql::format("$ from object \"%s\"  select this, ancestors where Volume < 90 or "
                                        "OutputBusVolume < 90 or BusVolume < 90",
                                        busID),
                           read::return_options({"id", "name", "type", "Volume", "OutputBusVolume", "BusVolume"}),
                           chain));
        known = chains.emplace(busID, std::move(chain)).first;
      }
      for (const AkJson& entry : read::entries(known->second)) {
        if (is_container_only(entry)) continue;
        const std::string& name = text_of(entry, "name");
        if (qv_utility::is_contain(excludeList, name)) break;  // the chain is cut here
        if (++listed > kMaxBusesListed) throw qv_error::CommonExeption(qv_error::Unexpected);
        qv_WwiseObject bus;
        read::text(entry, "id", bus.ID);
        read::text(entry, "name", bus.Name);
        read::text(entry, "type", bus.Type);
        read::real(entry, "Volume", bus.Volume);
        read::real(entry, "BusVolume", bus.BusVolume);
        read::real(entry, "OutputBusVolume", bus.OutputBusVolume);
        busListOut.push_back(bus);
        if (name == kMasterBusName) {
          ++masterCountOut;
          continue;
        }
        const std::string& entryID = text_of(entry, "id");
        auto sends = sendsOf.find(entryID);
        if (sends == sendsOf.end()) {
          sends = sendsOf.emplace(entryID, std::vector<std::string>()).first;
          AkJson reply;
          // A bus whose sends cannot be read simply adds none.
          if (query(waql::format("$ from object \"%s\" select UserAuxSend0, UserAuxSend1, UserAuxSend2, "
                                 "UserAuxSend3 where OutputBusVolume < 90 or BusVolume < 90",
                                 entryID),
                    read::return_options({"id"}), reply) == 0) {
            for_each_id(reply, [&](const std::string& id) { sends->second.push_back(id); });
          }
        }
        for (const std::string& id : sends->second) {
          // A send back onto its own route (to a bus among the sender's descendants, or a ring
          // of sends) would be walked again and again without end.
          if (on_route(pending, static_cast<long>(i), id)) throw qv_error::CommonExeption(qv_error::Unexpected);
          pending.push_back({id, static_cast<long>(i)});
        }
      }
    }
    return 0;
  });
}

int Wwise_GetUserAuxSend(std::string itemID, std::vector<qv_WwiseObject>& auxListOut, int& numSendsOut) {
  return frame::run([&] {
    AkJson::Array keys;
    keys.reserve(kSendKeys.size() * 3);
    for (const SendKeys& send : kSendKeys) {
      for (const char* key : {send.id, send.name, send.volume}) keys.emplace_back(AkVariant(key));
    }
    AkJson result;
    frame::check(query(waql::format("$ from object \"%s\"", itemID),
                       AkJson(AkJson::Map{{"return", AkJson(std::move(keys))}}), result));
    const AkJson& entry = read::first_entry(result);
    for (const SendKeys& send : kSendKeys) {
      if (!entry.HasKey(send.id)) continue;
      qv_WwiseObject aux;
      read::text(entry, send.id, aux.ID);
      read::text(entry, send.name, aux.Name);
      read::real(entry, send.volume, aux.UserAuxSendVolume);
      auxListOut.push_back(aux);
    }
    numSendsOut = static_cast<int>(auxListOut.size());
    return 0;
  });
}

int Wwise_GetTotalVolume(std::string itemID, std::string language, std::vector<std::string>& busExcludeList,
                         std::vector<std::string>& actorExcludeList, std::vector<qv_WwiseObject>& busAdditions,
                         double& totalVolumeOut) {
  return frame::run([&] {
    totalVolumeOut = 0.0;

    std::vector<qv_WwiseObject> children;
    Wwise_GetChildrenList(itemID, false, children);
    check_stored_code();
    for (const qv_WwiseObject& child : children) {
      // Sound effects have no voice language: an empty language asks for them.
      const std::string& childLanguage = child.Language->value;
      if (childLanguage != language && !(language.empty() && childLanguage == "SFX")) continue;
      double offset = 0.0;
      // An offset that is no real number (an integer, say) is not counted.
      if (Wwise_GetProperty(child.ID->value, "VolumeOffset", offset, std::string()) == 0) totalVolumeOut += offset;
    }

    qv_WwiseObject self;
    Wwise_GetPropertyList(itemID, self);
    totalVolumeOut += self.Volume->value;
    totalVolumeOut += self.MakeUpGain->value;

    std::vector<qv_WwiseObject> actors;
    Wwise_GetAllActorAncestorList(itemID, actorExcludeList, actors);
    check_stored_code();
    for (const qv_WwiseObject& actor : actors) {
      totalVolumeOut += actor.Volume->value;
      totalVolumeOut += actor.MakeUpGain->value;
    }

    std::vector<qv_WwiseObject> buses;
    int masterCount = 0;
    Wwise_GetAllBusAncestorList(itemID, busExcludeList, buses, masterCount);
    check_stored_code();
    for (const qv_WwiseObject& bus : buses) {
      totalVolumeOut += bus.Volume->value;
      totalVolumeOut += bus.BusVolume->value;
      totalVolumeOut += bus.OutputBusVolume->value;
      for (const qv_WwiseObject& addition : busAdditions) {
        if (addition.Name->value == bus.Name->value) {
          totalVolumeOut += addition.Volume->value;
          break;
        }
      }
    }
    // Two chains reaching the master bus would count its volumes twice.
    if (masterCount > 1) throw qv_error::CommonExeption(qv_error::MultipleMasterBus);

    totalVolumeOut = qv_utility::round(totalVolumeOut, 2);
    return 0;
  });
}

}  // namespace Wwise
}  // namespace qv_api
