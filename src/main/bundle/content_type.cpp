/*
 * Chooses a served file's content type. sniff_content_type tests fixed byte signatures at known
 * offsets, grouped as images, archives, fonts, media and programs. Helpers refine ZIP, ISO media
 * and PE matches, and a markup test of the leading text comes last. content_type_by_extension maps
 * the text after the last dot through a small table, and content_type_for lets the signature win
 * except for .svg names. Each multi-byte read follows a length check, and every non-empty result
 * is a view of a string literal.
 */
#include "bundle/content_type.h"

#include <array>
#include <cstring>
#include <cstdint>
#include <utility>

namespace kovaplan {
namespace {

using namespace std::string_view_literals;

// `magic` is a literal whose every byte counts, embedded NULs included.
template <std::size_t N>
[[gnu::always_inline]] inline bool at(std::string_view body, std::size_t offset, const char (&magic)[N]) noexcept {
  // N counts the literal's terminating NUL, so "PE\0\0" (N = 5) compares four bytes; the size test
  // comes first so the reads stay inside the body.
  constexpr std::size_t n = N - 1;
  // The first byte rejects almost every candidate without a memcmp call.
  return body.size() >= offset + n && body[offset] == magic[0] && std::memcmp(body.data() + offset, magic, n) == 0;
}

// Callers check the length first; u32le reads four bytes starting at o.
std::uint32_t u16le(std::string_view b, std::size_t o) noexcept {
  return static_cast<unsigned char>(b[o]) | static_cast<unsigned char>(b[o + 1]) << 8;
}

std::uint32_t u32le(std::string_view b, std::size_t o) noexcept {
  return u16le(b, o) | u16le(b, o + 2) << 16;
}

char lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool istarts_with(std::string_view s, std::string_view prefix) noexcept {
  return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

// Office Open XML documents are ZIP archives; the first member tells which.
std::string_view zip_type(std::string_view body) noexcept {
  constexpr std::size_t kNameOffset = 30;
  // The name length sits at offset 26 of the local file header and the name at offset 30; the
  // length is clamped to what the body holds.
  if (body.size() >= kNameOffset) {
    const std::size_t name_len = u16le(body, 26);
    const std::string_view name = body.substr(kNameOffset, std::min(name_len, body.size() - kNameOffset));
    if (name.starts_with("xl/"))
      return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (name.starts_with("word/"))
      return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    if (name.starts_with("ppt/"))
      return "application/vnd.openxmlformats-officedocument.presentationml.presentation";
  }
  return "application/zip";
}

std::string_view iso_media_type(std::string_view body) noexcept {
  // Callers guarantee at least 12 bytes, so the four brand bytes are present; unlisted brands are
  // taken as MP4 video.
  const std::string_view brand = body.substr(8, 4);
  if (brand == "avif" || brand == "avis") return "image/avif";
  if (brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" || brand == "mif1" ||
      brand == "msf1")
    return "image/heic";
  if (brand == "M4A " || brand == "M4B ") return "audio/mp4";
  if (brand == "qt  ") return "video/quicktime";
  if (brand.starts_with("3g")) return "video/3gpp";
  return "video/mp4";
}

bool is_pe(std::string_view body) noexcept {
  if (!at(body, 0, "MZ") || body.size() < 0x40) return false;
  // The offset stored at 0x3C names the header; at() rejects an offset whose four bytes would run
  // past the end.
  const std::uint32_t pe = u32le(body, 0x3C);
  return pe <= body.size() && at(body, pe, "PE\0\0");
}

// Markup after optional byte order mark and white space, as browsers sniff it.
std::string_view markup_type(std::string_view body) noexcept {
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  std::size_t i = 0;
  while (i < body.size() && (body[i] == ' ' || body[i] == '\t' || body[i] == '\n' || body[i] == '\r' ||
                             body[i] == '\f'))
    ++i;
  // Example: a BOM followed by "\n  <p>x" leaves rest as "<p>x", which matches "<p" followed by
  // ">".
  const std::string_view rest = body.substr(i);
  if (rest.starts_with("<?xml")) return "application/xml";

  static constexpr std::array kHtmlOpenings = {
      "<!doctype html"sv, "<html"sv, "<head"sv, "<script"sv, "<iframe"sv, "<h1"sv,    "<div"sv, "<font"sv,
      "<table"sv,         "<a"sv,    "<style"sv, "<title"sv,  "<b"sv,      "<body"sv, "<br"sv,  "<p"sv,
      "<!--"sv};
  // A rejected prefix only continues the loop, so "<body>" passes over "<b" and is caught by
  // "<body" later; the order of the list does not change the result.
  for (std::string_view opening : kHtmlOpenings) {
    if (!istarts_with(rest, opening)) continue;
    if (opening == "<!--") return "text/html";
    // The tag name must end here, so "<abbr" is not "<a".
    if (rest.size() > opening.size() && (rest[opening.size()] == ' ' || rest[opening.size()] == '>'))
      return "text/html";
  }
  return {};
}

}  // namespace

std::string_view sniff_content_type(std::string_view b) noexcept {
  // Images
  if (at(b, 0, "\x89PNG\r\n\x1A\n")) return "image/png";
  if (at(b, 0, "\xFF\xD8\xFF")) return "image/jpeg";
  if (at(b, 0, "GIF87a") || at(b, 0, "GIF89a")) return "image/gif";
  // RIFF containers are told apart by the form type at offset 8: WEBP here, WAVE and AVI further
  // down.
  if (at(b, 0, "RIFF") && at(b, 8, "WEBP")) return "image/webp";
  // Needs six bytes for the image count at offset 4, and that count must be nonzero.
  if (at(b, 0, "\0\0\1\0") && b.size() >= 6 && u16le(b, 4) > 0) return "image/vnd.microsoft.icon";
  if (at(b, 0, "BM") && b.size() >= 26 && at(b, 6, "\0\0\0\0")) return "image/bmp";
  if (at(b, 0, "II*\0") || at(b, 0, "MM\0*")) return "image/tiff";
  // The size test guards the four brand bytes that iso_media_type reads at offset 8.
  if (at(b, 4, "ftyp") && b.size() >= 12) return iso_media_type(b);

  // Documents and archives
  if (at(b, 0, "%PDF-")) return "application/pdf";
  // ZIP archives are refined by their first member's name into the Office types.
  if (at(b, 0, "PK\3\4")) return zip_type(b);
  if (at(b, 0, "PK\5\6") || at(b, 0, "PK\7\x08")) return "application/zip";
  if (at(b, 0, "\x1F\x8B\x08")) return "application/gzip";
  if (at(b, 0, "BZh") && b.size() >= 10 && b[3] >= '1' && b[3] <= '9' && at(b, 4, "\x31\x41\x59\x26\x53\x59"))
    return "application/x-bzip2";
  if (at(b, 0, "\xFD" "7zXZ\0")) return "application/x-xz";
  if (at(b, 0, "\x28\xB5\x2F\xFD")) return "application/zstd";
  if (at(b, 0, "7z\xBC\xAF\x27\x1C")) return "application/x-7z-compressed";
  if (at(b, 0, "Rar!\x1A\x07")) return "application/vnd.rar";
  // Matches only bodies of at least 262 bytes, since the marker sits at offset 257.
  if (at(b, 257, "ustar")) return "application/x-tar";
  if (at(b, 0, "SQLite format 3\0")) return "application/vnd.sqlite3";

  // Fonts
  if (at(b, 0, "wOFF")) return "font/woff";
  if (at(b, 0, "wOF2")) return "font/woff2";
  if (at(b, 0, "\0\1\0\0\0")) return "font/ttf";
  if (at(b, 0, "OTTO")) return "font/otf";
  if (at(b, 0, "ttcf")) return "font/collection";

  // Audio and video
  if (at(b, 0, "ID3") || at(b, 0, "\xFF\xFB") || at(b, 0, "\xFF\xF3") || at(b, 0, "\xFF\xF2"))
    return "audio/mpeg";
  if (at(b, 0, "\xFF\xF1") || at(b, 0, "\xFF\xF9")) return "audio/aac";
  if (at(b, 0, "OggS")) return "audio/ogg";
  if (at(b, 0, "fLaC")) return "audio/flac";
  if (at(b, 0, "RIFF") && at(b, 8, "WAVE")) return "audio/wav";
  if (at(b, 0, "RIFF") && at(b, 8, "AVI ")) return "video/x-msvideo";
  if (at(b, 0, "FORM") && (at(b, 8, "AIFF") || at(b, 8, "AIFC"))) return "audio/aiff";
  if (at(b, 0, "MThd")) return "audio/midi";
  // Only the first 64 bytes are searched for the "webm" document type.
  if (at(b, 0, "\x1A\x45\xDF\xA3"))
    return b.substr(0, 64).find("webm") != std::string_view::npos ? "video/webm" : "video/x-matroska";

  // Programs
  if (at(b, 0, "\0asm")) return "application/wasm";
  if (at(b, 0, "\x7F" "ELF")) return "application/x-executable";
  if (is_pe(b)) return "application/vnd.microsoft.portable-executable";
  if (at(b, 0, "\xFE\xED\xFA\xCE") || at(b, 0, "\xFE\xED\xFA\xCF") || at(b, 0, "\xCE\xFA\xED\xFE") ||
      at(b, 0, "\xCF\xFA\xED\xFE"))
    return "application/x-mach-binary";
  if (at(b, 0, "#!")) return "text/x-shellscript";

  return markup_type(b);
}

std::string_view content_type_by_extension(std::string_view name) noexcept {
  // Example: "archive.tar.gz" gives "gz", which is not listed, so the result is text/html;
  // "STYLE.CSS" gives text/css through the case-insensitive match.
  const std::size_t dot = name.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? name : name.substr(dot + 1);

  static constexpr std::pair<std::string_view, std::string_view> kTable[] = {
      {"bin", "application/octet-stream"},
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
  };
  for (const auto& [extension, type] : kTable)
    if (iequals(ext, extension)) return type;
  return "text/html";
}

std::string_view content_type_for(std::string_view name, std::string_view body) noexcept {
  // SVG is text, and a file starting with "<?xml" would sniff as application/xml, so its name
  // decides instead.
  const bool svg = name.size() >= 4 && iequals(name.substr(name.size() - 4), ".svg");
  if (!svg) {
    const std::string_view sniffed = sniff_content_type(body);
    // Example: "notes.txt" holding plain text sniffs empty and becomes text/plain by its
    // extension.
    if (!sniffed.empty()) return sniffed;
  }
  return content_type_by_extension(name);
}

}  // namespace kovaplan
