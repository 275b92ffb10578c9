#pragma once
// Where a download lands: a name that is safe as one file-system entry inside
// the Downloads folder on every desktop platform, and a free path that never
// overwrites a file.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kovaplan {

inline constexpr std::string_view kDefaultDownloadName = "download";
inline constexpr std::size_t kDownloadNameMax = 255;

// Path separators and the characters Windows forbids (: * ? " < > |) become
// "_", control characters go, invalid UTF-8 becomes U+FFFD, leading dots and
// trailing dots and spaces go, reserved device names (CON, NUL, COM1, ...)
// get "_" after their stem, and a name over 255 bytes is cut before its
// extension. Nothing left gives kDefaultDownloadName.
std::string safe_download_name(std::string_view suggested);

// "report.pdf", "report (1).pdf", "report (2).pdf", ...: the first candidate
// in `folder` for which `taken` is false.
std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view safe_name,
                                         const std::function<bool(const std::filesystem::path&)>& taken);

}  // namespace kovaplan
