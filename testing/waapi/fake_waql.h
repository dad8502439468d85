#pragma once
// The WAQL subset the fake authoring server understands (see ASSUMPTIONS.md):
//   [$] [from object "<id or path>"[, ...] | from type T[, ...] | "<id or path>"[, ...]]
//       { where <condition> | select <selector>[, ...] }
// condition: operands (accessor, "text", number, true, false) compared with = != < <= > >= :
// (':' is a case-insensitive "contains"), combined with and / or / not and parentheses.
// selector: this, parent, children, descendants, ancestors, or a reference name.
// Without a source every object of the project is the starting set.
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/waapi/fake_project.h"

namespace fern_test {

struct WaqlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The objects the query selects, in order, without duplicates. Throws WaqlError.
std::vector<const FakeObject*> run_waql(const FakeProject& project, const std::string& query, int versionYear);

}  // namespace fern_test
