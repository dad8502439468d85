#pragma once
// The WAAPI procedures of the fake authoring server, registered by reset().
#include <string>

#include <nlohmann/json.hpp>

#include "testing/waapi/fake_waapi_server.h"

namespace fern_test {

void install_core_procedures(FakeWaapiServer& server);
// "ak.wwise.core.object.create" and "ak.wwise.core.audio.import" (fake_waapi_create.cpp).
void install_create_procedures(FakeWaapiServer& server);
// Switch container assignments (fake_waapi_switch.cpp).
void install_switch_procedures(FakeWaapiServer& server);

// The text member `key` of the arguments; WaapiFailure when it is missing or not text.
std::string required_text(const nlohmann::json& args, const char* key);
// The object named by the member `key` (id or path); WaapiFailure when there is none.
FakeObject& required_object(WaapiContext& context, const nlohmann::json& args, const char* key);
// The "return" entry of one object for the requested accessors (absent ones left out).
nlohmann::json return_entry(WaapiContext& context, const FakeObject& object, const nlohmann::json& options);

}  // namespace fern_test
