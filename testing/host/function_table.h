#pragma once
// Host functions by name, as the plug-in record's lookup finds them. Each simulator file that
// implements host (or outside extension) functions offers its own table; the lookup asks them
// in turn.
#include <string>
#include <unordered_map>

#include "sdk/host/reaper_pcm_source.h"
#include "sdk/host/reaper_types.h"

namespace fern_host_sim {

using FunctionTable = std::unordered_map<std::string, void*>;

// The library's own declaration of each host function, so that an implementation whose
// signature drifts apart fails to compile in its table.
namespace signature {
#define REAPER_API_FUNCTION(ret, name, params) using name = ret(*) params;
#include "sdk/host/reaper_api_functions.h"
#undef REAPER_API_FUNCTION
}  // namespace signature

// One table entry: the implementation fern_host_sim::api::name, checked against `type`.
#define FERN_SIM_TYPED_ENTRY(name, type) {#name, reinterpret_cast<void*>(static_cast<type>(&api::name))}
#define FERN_SIM_HOST_ENTRY(name) FERN_SIM_TYPED_ENTRY(name, ::fern_host_sim::signature::name)

// Project tabs, project files and the render action (render.cpp).
const FunctionTable& render_functions();
// The loudness functions of the outside SWS extension (loudness.cpp).
const FunctionTable& loudness_functions();

}  // namespace fern_host_sim
