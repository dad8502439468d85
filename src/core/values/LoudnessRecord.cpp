#include <lua.hpp>

#include "core/values/LoudnessRecord.h"

#include "core/values/record_lua.h"

namespace qv_object {

LoudnessRecord::LoudnessRecord(const nlohmann::json& source) { record_lua::read_record_json(*this, source); }

void LoudnessRecord::pushvalue(lua_State* L) const { record_lua::push_record(*this, L); }

void LoudnessRecord::set_value_from_luatable(lua_State* L, int index) { record_lua::read_record(*this, L, index); }

nlohmann::json LoudnessRecord::to_json() const { return record_lua::record_to_json(*this); }

}  // namespace qv_object
