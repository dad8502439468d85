/*
 * Instantiates the record machinery for LoudnessRecord, whose two fields use the default forms.
 */
#include <lua.hpp>

#include "core/values/LoudnessRecord.h"

#include "core/values/record_lua.h"

namespace qv_object {

template class qv_Record<LoudnessRecord>;

}  // namespace qv_object
