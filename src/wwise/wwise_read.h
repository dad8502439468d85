#pragma once
// The object query of the Wwise operations, and how the entries of a WAAPI reply are read into
// qv_WwiseObject fields: a key the entry has sets the field (marking it set, even to an empty
// value); a missing key, or an entry that is no map, leaves the field as it was. Numbers
// convert by their kind; a GUID or any other non-text scalar reads as empty text.
#include <string>

#include "core/values/qv_WwiseObject.h"
#include "wwise/waapi_client.h"

namespace qv_api {
namespace Wwise {
namespace read {

using qv_waapi_client::AkJson;

// 0 when the reply holds what every reader of an object reply takes for granted: a map with a
// "return" array whose entries are all maps (an empty array is a valid "nothing found"); 37
// otherwise, as for any reply that cannot be read.
int check_entries(const AkJson& reply);

// The "return" array of a reply that check_entries accepted (every reply of a successful
// query).
inline const AkJson::Array& entries(const AkJson& reply) { return reply["return"].GetArray(); }

// The first entry of "return"; 38 when there is none.
const AkJson& first_entry(const AkJson& reply);

void text(const AkJson& entry, const char* key, qv_object::qv_cell<std::string>& field);
void real(const AkJson& entry, const char* key, qv_object::qv_cell<double>& field);
void integer(const AkJson& entry, const char* key, qv_object::qv_cell<int>& field);
void boolean(const AkJson& entry, const char* key, qv_object::qv_cell<bool>& field);

// {"return": [keys...]} (plus whatever the caller adds).
AkJson return_options(std::initializer_list<const char*> keys);

// One "ak.wwise.core.object.get" query of the WAQL text (built with waql::format); the call's
// status (0, 36 or 37), 37 too for a reply that check_entries refuses.
int query(const std::string& waqlText, AkJson options, AkJson& result);

// The text under key ("" when the entry lacks it or holds no text).
inline const std::string& text_of(const AkJson& entry, const char* key) { return entry[key].GetVariant().GetString(); }

}  // namespace read
}  // namespace Wwise
}  // namespace qv_api
