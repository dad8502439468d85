/*
 * Instantiates the peak record's Lua and JSON operations for this Lua variant.
 */
#include <lua.hpp>

#include "core/values/qv_Peak.h"

#include "core/values/record_lua.h"

namespace qv_object {

template class qv_Record<qv_Peak>;

}  // namespace qv_object
