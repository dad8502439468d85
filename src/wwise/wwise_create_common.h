#pragma once
// What the object creations and the Sound creation share: the arguments of
// "ak.wwise.core.object.create" and the reading of its answer.
#include <string>

#include "core/errors/qv_error.h"
#include "core/values/qv_WwiseObject.h"
#include "wwise/waapi_client.h"

namespace qv_api {
namespace Wwise {
namespace create {

using qv_waapi_client::AkJson;
using qv_waapi_client::AkVariant;

inline constexpr char kObjectCreate[] = "ak.wwise.core.object.create";

// A text argument, copied as a C text (up to its first NUL), as every argument text goes.
inline AkJson text(const std::string& value) { return AkJson(AkVariant(value.c_str())); }

// parent, type and name, renamed by the authoring application when the name is taken.
inline AkJson::Map arguments(const std::string& parent, const std::string& type, const std::string& name) {
  return AkJson::Map{{"parent", text(parent)},
                     {"type", text(type)},
                     {"name", text(name)},
                     {"onNameConflict", AkJson(AkVariant("rename"))}};
}

// ID and Name from the answer's "id" and "name". An answer without both as texts cannot name
// what was made: it counts as the creation failing, with failureCode.
inline void read_created(const AkJson& answer, qv_object::qv_WwiseObject& record, int failureCode) {
  const AkJson& id = answer["id"];
  const AkJson& name = answer["name"];
  if (!id.GetVariant().IsString() || !name.GetVariant().IsString()) throw qv_error::CommonExeption(failureCode);
  record.ID->set(id.GetVariant().GetString());
  record.Name->set(name.GetVariant().GetString());
}

}  // namespace create
}  // namespace Wwise
}  // namespace qv_api
