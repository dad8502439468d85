/*
 * Instantiates the Wwise object record's Lua and JSON operations for this Lua variant.
 */
#include <lua.hpp>

#include "core/values/qv_WwiseObject.h"

#include "core/values/record_lua.h"

namespace qv_object {

template class qv_Record<qv_WwiseObject>;

}  // namespace qv_object
