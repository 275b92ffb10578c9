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
// "_", control and bidi characters go, invalid UTF-8 becomes U+FFFD, leading
// dots go, reserved device names (CON, NUL, COM1, COM¹, CONIN$, ...) get "_"
// after their stem, a name over 255 bytes is cut before its extension, and
// then trailing dots and spaces go. Nothing left gives kDefaultDownloadName.
std::string safe_download_name(std::string_view suggested);

// "report.pdf", "report (1).pdf", "report (2).pdf", ...: the first candidate
// in `folder` for which `taken` is false, each at most 255 bytes.
std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view safe_name,
                                         const std::function<bool(const std::filesystem::path&)>& taken);

}  // namespace kovaplan
