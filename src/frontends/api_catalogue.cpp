#include "frontends/api_catalogue.h"

#include "frontends/reaper_KORVANE_FERN.h"
#include "frontends/wwise_host_forms.h"
#include "wwise/Wwise.h"

namespace {

// Each row gets its own return-type provider.
std::function<std::string()> provider(const char* text) {
  return [text]() { return std::string(text); };
}

}  // namespace

#define FERN_DEF_RECORD(c_function, vararg, op, ret, types, names, help)                                   \
  api_define_list.push_back(new api_define(c_function, vararg, provider(ret), types, names, help, "API_QV_" #op, \
                                           "APIdef_QV_" #op, "APIvararg_QV_" #op, "-API_QV_" #op,            \
                                           "-APIdef_QV_" #op, "-APIvararg_QV_" #op));
// The host calls these five directly: the operation itself as the C function, its wrapper as
// the vararg form.
#define FERN_DEF_HOST(op, ret, types, names, help)                                                           \
  FERN_DEF_RECORD(reinterpret_cast<void*>(&qv_api::Wwise::op), reinterpret_cast<void*>(&__vararg_##op), op, ret, \
                  types, names, help)
#define FERN_DEF_SCRIPT(op, ret, types, names, help) \
  FERN_DEF_RECORD(reinterpret_cast<void*>(&__verarg_empty), reinterpret_cast<void*>(&__verarg_empty), op, ret, types, names, help)

void def_init() {
  // The records of an earlier load are deleted by UnloadApi, never here: the host may still
  // hold their definition texts.
  api_define_list.clear();
  api_define_list.reserve(api_catalogue::row_count);
  QV_API_CATALOGUE(FERN_DEF_HOST, FERN_DEF_SCRIPT)
}

#undef FERN_DEF_RECORD
#undef FERN_DEF_HOST
#undef FERN_DEF_SCRIPT
