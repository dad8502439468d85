#include <lua.hpp>

#include "core/values/qv_WwiseObject.h"

#include "core/values/record_lua.h"

namespace qv_object {

qv_WwiseObject::qv_WwiseObject(const nlohmann::json& source) { record_lua::read_record_json(*this, source); }

void qv_WwiseObject::pushvalue(lua_State* L) const { record_lua::push_record(*this, L); }

void qv_WwiseObject::set_value_from_luatable(lua_State* L, int index) { record_lua::read_record(*this, L, index); }

nlohmann::json qv_WwiseObject::to_json() const { return record_lua::record_to_json(*this); }

}  // namespace qv_object
