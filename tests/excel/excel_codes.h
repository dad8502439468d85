#pragma once
// Test support for the workbook operations: the code the last operation left, and a way to
// leave a stale one behind so a test sees that success clears it.
#include "core/errors/Bridge_IF.h"

namespace excel_test {

inline int code() { return Bridge_IF::last_errorCode(); }
inline void dirty_code() { Bridge_IF::set_errorCode(99); }

}  // namespace excel_test
