#pragma once
// The user's folders, as the shell names them.

#include <filesystem>

namespace kovaplan {

// %LOCALAPPDATA%. Throws when the shell cannot say.
std::filesystem::path local_app_data_folder();

// The user's Downloads folder. Throws when the shell cannot say.
std::filesystem::path downloads_folder();

}  // namespace kovaplan
