/*
 * Loads an optional companion library from a fixed path under $HOME and forwards error codes to
 * its three exported functions, while also keeping a per-thread copy of the last code. Until
 * bridge_init runs, or when the library or a symbol is missing, the matching pointer stays null
 * and only the local copy changes.
 */
#include "core/errors/Bridge_IF.h"

#include <dlfcn.h>

#include <string>

#include "core/utility/common.h"

#if defined(__APPLE__)
#define FERN_COMPANION_FILE "reaper_TALBURNS.dylib"
#else
#define FERN_COMPANION_FILE "reaper_TALBURNS.so"
#endif

// Each call checks its own pointer, so a library that exports only some of the three still
// receives those calls.
Bridge_IF::SetErrorCodeFn Bridge_IF::_set_errorCode = nullptr;
Bridge_IF::ResetErrorCodeFn Bridge_IF::_reset_errorCode = nullptr;
Bridge_IF::GetErrorCodeFn Bridge_IF::_get_errorCode = nullptr;

const char* const Bridge_IF::companion_suffix =
    "/Library/Application Support/REAPER/UserPlugins/" FERN_COMPANION_FILE;

namespace {
// Each thread has its own copy, so last_errorCode never reports a code set on another thread.
thread_local int t_last_code = 0;
}

void Bridge_IF::bridge_init() {
  try {
    // Built without a fixed buffer, so a HOME of any length is safe.
    std::string path = qv_utility::get_env("HOME");
    path += companion_suffix;
    void* handle = dlopen(path.c_str(), RTLD_LAZY);
    if (handle == nullptr) return;
    // The handle is kept open for the life of the process on purpose.
    _set_errorCode = reinterpret_cast<SetErrorCodeFn>(dlsym(handle, "SetErrorCode"));
    _reset_errorCode = reinterpret_cast<ResetErrorCodeFn>(dlsym(handle, "ResetErrorCode"));
    _get_errorCode = reinterpret_cast<GetErrorCodeFn>(dlsym(handle, "GetErrorCode"));
  } catch (...) {
  }
}

void Bridge_IF::set_errorCode(int code) {
  t_last_code = code;
  if (_set_errorCode != nullptr) _set_errorCode(code);
}

void Bridge_IF::set_errorCode(qv_error::qv_errorCode code) { set_errorCode(static_cast<int>(code)); }

void Bridge_IF::reset_errorCode() {
  t_last_code = 0;
  if (_reset_errorCode != nullptr) _reset_errorCode();
}

int Bridge_IF::get_errorCode() { return _get_errorCode != nullptr ? _get_errorCode() : 0; }

int Bridge_IF::last_errorCode() { return t_last_code; }
