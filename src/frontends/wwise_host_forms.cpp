/*
 * Unpacks the host's pointer-sized argument slots for five Wwise operations and calls the matching
 * qv_api::Wwise function. Each slot is read by its position as text, a 32-bit int or an int
 * pointer. The int result goes back to the host widened to a pointer.
 */
#include "frontends/wwise_host_forms.h"

#include <cstdint>

#include "wwise/Wwise.h"

namespace {

// An integer argument travels in a whole slot; the host's int is its low 32 bits.
int int_slot(void* slot) { return static_cast<int>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(slot))); }

const char* text_slot(void* slot) { return static_cast<const char*>(slot); }

// An int status widened to the pointer-sized result with its sign.
void* status_result(int status) { return reinterpret_cast<void*>(static_cast<intptr_t>(status)); }

}  // namespace

void* __vararg_Wwise_Connect(void** arglist, int numparms) {
  // Slot 2 is optional: a null pointer passes a timeout of 0.
  const int* timeout = static_cast<const int*>(arglist[2]);
  const int status = qv_api::Wwise::Wwise_Connect(text_slot(arglist[0]), int_slot(arglist[1]),
                                                  timeout != nullptr ? *timeout : 0);
  // Connect's status is turned into a true/false result: status 0 gives 1, and status 1 gives 0.
  return reinterpret_cast<void*>(static_cast<intptr_t>(status == 0 ? 1 : 0));
}

void* __vararg_Wwise_Disconnect(void** arglist, int numparms) {
  return status_result(qv_api::Wwise::Wwise_Disconnect());
}

void* __vararg_Wwise_GetProjectName(void** arglist, int numparms) {
  return status_result(qv_api::Wwise::Wwise_GetProjectName(static_cast<char*>(arglist[0]), int_slot(arglist[1])));
}

void* __vararg_Wwise_MoveObject(void** arglist, int numparms) {
  return status_result(qv_api::Wwise::Wwise_MoveObject(text_slot(arglist[0]), text_slot(arglist[1])));
}

void* __vararg_Wwise_SetName(void** arglist, int numparms) {
  return status_result(qv_api::Wwise::Wwise_SetName(text_slot(arglist[0]), text_slot(arglist[1])));
}
