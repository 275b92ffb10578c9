#pragma once
// The options object the environment is created with. The SDK's own helper
// needs WRL, which mingw-w64 lacks, so this is a plain COM object.

#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/webview2.h"

namespace kovaplan {

// Registers `scheme` (as in "kovaplan") as a secure scheme with an authority,
// so that "kovaplan://localhost/..." requests reach WebResourceRequested;
// only `origin` may request it.
ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(const std::wstring& scheme,
                                                                  const std::wstring& origin);

}  // namespace kovaplan
