#pragma once
// The vararg forms of the five Wwise functions the host calls directly. The host packs the
// arguments into an array of pointer-sized slots and calls the form registered under
// "APIvararg_"; the count is not read, the slots are taken by position. Their C functions
// (registered under "API_") are the Wwise operations themselves.

// QV_Wwise_Connect: slot 0 address, slot 1 port (low 32 bits), slot 2 int* timeout in ms or
// null (0). Returns 1 when connected, 0 otherwise, as its definition declares "bool".
void* __vararg_Wwise_Connect(void** arglist, int numparms);
// The other four return the operation's int status (0 success, 1 failure), sign-extended.
void* __vararg_Wwise_Disconnect(void** arglist, int numparms);
// Slot 0 output buffer, slot 1 its size (low 32 bits).
void* __vararg_Wwise_GetProjectName(void** arglist, int numparms);
// Slot 0 object, slot 1 destination.
void* __vararg_Wwise_MoveObject(void** arglist, int numparms);
// Slot 0 object, slot 1 new name.
void* __vararg_Wwise_SetName(void** arglist, int numparms);
