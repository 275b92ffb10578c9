#pragma once
// Where a download lands: a name that is safe as one file-system entry inside
// the Downloads folder, and a free path that never overwrites a file.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kovaplan {

inline constexpr std::string_view kDefaultDownloadName = "download";

// Keeps the last path segment ("/" and "\" both separate), drops control
// characters, repairs invalid UTF-8, strips leading dots and surrounding
// spaces, and caps the length at 255 bytes keeping the extension. Empty or
// nothing left gives kDefaultDownloadName.
std::string safe_download_name(std::string_view suggested);

// "report.pdf", "report (1).pdf", "report (2).pdf", ...: the first candidate
// in `folder` for which `taken` is false.
std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view safe_name,
                                         const std::function<bool(const std::filesystem::path&)>& taken);

}  // namespace kovaplan
