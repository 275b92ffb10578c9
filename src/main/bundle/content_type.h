#pragma once
// Content types of served files: by the body's leading bytes, then by name.

#include <string_view>

namespace kovaplan {

// The type the body's signature shows, or an empty view when it shows none
// (plain text and unknown data alike).
std::string_view sniff_content_type(std::string_view body) noexcept;

// The type for the text after the last "." of `name` (the whole name when it
// has no "."); unknown extensions give "text/html".
std::string_view content_type_by_extension(std::string_view name) noexcept;

// ".svg" names by extension; otherwise the signature, then the extension.
std::string_view content_type_for(std::string_view name, std::string_view body) noexcept;

}  // namespace kovaplan
