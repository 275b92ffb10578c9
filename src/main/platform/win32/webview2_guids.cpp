// The SDK declares its interface identifiers; this unit defines them, as the
// SDK's MSVC-only library would.
#include <windows.h>
#include <initguid.h>

#include <WebView2.h>
