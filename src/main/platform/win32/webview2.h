#pragma once
// The WebView2 SDK's interfaces, with the Windows headers they need.

#include <windows.h>
#include <objbase.h>

#include <WebView2.h>
