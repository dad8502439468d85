// The objects selected in the authoring application, and the search for Sound objects by name.
#include "wwise/Wwise.h"
#include "wwise/waapi_client.h"
#include "wwise/waql.h"
#include "wwise/wwise_frame.h"
#include "wwise/wwise_read.h"

namespace qv_api {
namespace Wwise {

using qv_waapi_client::AkJson;

// Appends one record per selected object to out, keeping what out already holds, and sets count to
// out's whole size rather than the number appended: with 2 records already in out and 3 objects
// selected, count is 5.
int Wwise_GetSelectedObjectList(std::vector<qv_object::qv_WwiseObject>& out, int& count) {
  return frame::run([&] {
    AkJson args(AkJson::Type::Map);
    // "parent" is requested so that each record's ParentID and ParentName can be read from the
    // nested parent object below.
    AkJson options = read::return_options({"id", "name", "type", "path", "parent"});
    AkJson result;
    frame::check(qv_waapi_client::call("ak.wwise.ui.getSelectedObjects", args, options, result));
    // An empty reply is treated as a failure instead of an empty selection.
    if (result.IsEmpty()) throw qv_error::CommonExeption(qv_error::WaapiEmptyResult);
    const auto& objects = result["objects"].GetArray();
    out.reserve(out.size() + objects.size());
    for (const AkJson& entry : objects) {
      qv_object::qv_WwiseObject record;
      read::text(entry, "id", record.ID);
      read::text(entry, "name", record.Name);
      read::text(entry, "type", record.Type);
      read::text(entry, "path", record.Path);
      const AkJson& parent = entry["parent"];
      read::text(parent, "id", record.ParentID);
      read::text(parent, "name", record.ParentName);
      out.push_back(record);
    }
    count = static_cast<int>(out.size());
    return 0;
  });
}

int Wwise_SearchSoundItemFromName(std::string parentID, std::string name, bool isPartialMatch,
                                  std::vector<qv_object::qv_WwiseObject>& out) {
  return frame::run([&] {
    // Without parentID every sound in the project is searched, and "where 1 = 1" lets the name
    // clause start with "and"; with one, only Sound descendants of that object are searched.
    std::string query = parentID.empty()
                            ? std::string("$ from type sound  where 1 = 1")
                            : waql::format("$ from object \"%s\" select descendants where type = \"Sound\"", parentID);
    // The ":" operator is used for a partial match and "=" for an exact one; an empty name adds no
    // filter, so every sound in scope is returned.
    if (!name.empty()) query += waql::format(isPartialMatch ? " and  name : \"%s\"" : " and  name = \"%s\"", name);
    AkJson result;
    frame::check(read::query(query, read::return_options({"id", "name", "path"}), result));
    const auto& entries = read::entries(result);
    // Results are appended to whatever out already holds.
    out.reserve(out.size() + entries.size());
    for (const AkJson& entry : entries) {
      qv_object::qv_WwiseObject record;
      read::text(entry, "id", record.ID);
      read::text(entry, "name", record.Name);
      read::text(entry, "path", record.Path);
      out.push_back(record);
    }
    return 0;
  });
}

}  // namespace Wwise
}  // namespace qv_api
