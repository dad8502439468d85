#pragma once
// The bound host API: one exported global function pointer per host function, named
// exactly like it, null until the host's load call binds it by name.
#include "sdk/host/reaper_pcm_source.h"
#include "sdk/host/reaper_types.h"

#define REAPER_API_FUNCTION(ret, name, params) extern ret(*name) params;
#include "sdk/host/reaper_api_functions.h"
#undef REAPER_API_FUNCTION
