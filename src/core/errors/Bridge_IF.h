#pragma once
// The error bridge: forwards the last error code to the optional companion extension
// (TALBURNS), which keeps it for whoever asks.
#include "core/errors/qv_error.h"

class Bridge_IF {
 public:
  using SetErrorCodeFn = void (*)(int);
  using ResetErrorCodeFn = void (*)();
  using GetErrorCodeFn = int (*)();

  static SetErrorCodeFn _set_errorCode;
  static ResetErrorCodeFn _reset_errorCode;
  static GetErrorCodeFn _get_errorCode;

  // Opens the companion under $HOME and binds its three functions. Never throws.
  static void bridge_init();

  static void set_errorCode(int code);
  static void set_errorCode(qv_error::qv_errorCode code);
  static void reset_errorCode();
  // What the companion holds; 0 without it.
  static int get_errorCode();

  // The last code this thread stored or cleared, kept inside the library whether or not
  // the companion is there. Operations that learn of a sub-operation's failure by reading
  // the code back use this, so a missing companion never turns a failure into success.
  static int last_errorCode();

  // The companion's file name below $HOME.
  static const char* const companion_suffix;
};
