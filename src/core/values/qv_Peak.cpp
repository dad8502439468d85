#include <lua.hpp>

#include "core/values/qv_Peak.h"

#include "core/values/record_lua.h"

namespace qv_object {

qv_Peak::qv_Peak(const nlohmann::json& source) { record_lua::read_record_json(*this, source); }

void qv_Peak::pushvalue(lua_State* L) const { record_lua::push_record(*this, L); }

void qv_Peak::set_value_from_luatable(lua_State* L, int index) { record_lua::read_record(*this, L, index); }

nlohmann::json qv_Peak::to_json() const { return record_lua::record_to_json(*this); }

}  // namespace qv_object
