/* Stand-in for the companion extension that keeps the last error code. */
static int g_code = 0;
void SetErrorCode(int code) { g_code = code; }
void ResetErrorCode(void) { g_code = 0; }
int GetErrorCode(void) { return g_code; }
