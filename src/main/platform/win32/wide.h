#pragma once
// UTF-8 (the core's text) to UTF-16 (Win32's) and back.

#include <string>
#include <string_view>

namespace kovaplan {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

}  // namespace kovaplan
