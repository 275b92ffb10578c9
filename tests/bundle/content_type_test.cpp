// Content types by signature and by name.

#include <gtest/gtest.h>

#include <string>

#include "bundle/content_type.h"

namespace {

using namespace std::string_literals;

// Builds a ZIP local file header whose first member is `name`: the 4-byte signature, then 22 zero
// bytes for the version, flags, method, time, date, CRC and sizes, then the name length at offsets
// 26–27, a zero extra-field length at 28–29, and the name itself at offset 30. The length is
// written low byte first, so for "xl/workbook.xml" (15 bytes) the two length bytes are 0x0F and
// 0x00.
std::string zip_with_first_member(const std::string& name) {
  std::string header = "PK\3\4"s + std::string(22, '\0');
  header += static_cast<char>(name.size() & 0xFF);
  header += static_cast<char>(name.size() >> 8);
  // The s suffix keeps both NUL bytes. A plain "\0\0" literal would append nothing and shift the
  // name to offset 28.
  header += "\0\0"s;
  return header + name + "payload";
}

// Builds a minimal PE image of 0x80 bytes that starts with "MZ". Its offset field at 0x3C points
// to 0x40, where the "PE\0\0" signature is written. The "MZ not a program" case below expects that
// "MZ" alone is not enough for this type.
std::string pe_image() {
  std::string image = "MZ" + std::string(0x80 - 2, '\0');
  image[0x3C] = '\x40';
  image.replace(0x40, 4, "PE\0\0"s);
  return image;
}

// One case: a file name, a body, and the type content_type_for must return for that pair.
struct TypeCase {
  std::string name;
  std::string body;
  std::string type;
};

class ContentType : public testing::TestWithParam<TypeCase> {};

TEST_P(ContentType, FromNameAndBody) {
  const TypeCase& c = GetParam();
  EXPECT_EQ(kovaplan::content_type_for(c.name, c.body), c.type);
}

// Lets GoogleTest show a case readably in failure output. It prints the name plus at most the
// first 16 body bytes, with non-printable bytes escaped by PrintToString.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name << " / " << testing::PrintToString(c.body.substr(0, 16)); }

const std::string kXlsx = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// Cases whose body carries a signature, which decides the type whatever the extension. ZIP
// archives are told apart only by the case-sensitive prefix of the first member's name. HTML needs
// a doctype, a comment, or a known tag followed by a space or ">", so "<html" at the end of the
// body and "<htmlx>" do not count. The last group holds bodies too short or too vague to sniff,
// where the extension decides.
INSTANTIATE_TEST_SUITE_P(
    Signatures, ContentType,
    testing::Values(
        TypeCase{"a.bin", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "image/png"},
        TypeCase{"photo.jpeg", "\x89PNG\r\n\x1A\n"s, "image/png"},  // the body wins over the name
        TypeCase{"a", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, "image/jpeg"},
        TypeCase{"a", "GIF89a\1\0\1\0", "image/gif"},
        TypeCase{"a", "GIF87a\1\0\1\0", "image/gif"},
        TypeCase{"a", "RIFF\0\0\0\0WEBPVP8 "s, "image/webp"},
        TypeCase{"a", "\0\0\1\0\1\0\x10\x10"s, "image/vnd.microsoft.icon"},
        TypeCase{"a", "%PDF-1.7\n", "application/pdf"},
        TypeCase{"a", zip_with_first_member("xl/workbook.xml"), kXlsx},
        TypeCase{"a.docx", zip_with_first_member("word/document.xml"),
                 "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        TypeCase{"a", zip_with_first_member("ppt/presentation.xml"),
                 "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        // Only the first member counts, and only its prefix.
        TypeCase{"a.xlsx", zip_with_first_member("[Content_Types].xml"), "application/zip"},
        TypeCase{"a", zip_with_first_member("xlsx/data"), "application/zip"},
        TypeCase{"a", zip_with_first_member("XL/workbook.xml"), "application/zip"},
        TypeCase{"a", zip_with_first_member("AndroidManifest.xml"), "application/zip"},
        TypeCase{"a", "PK\3\4\0\0"s, "application/zip"},  // header cut short
        TypeCase{"a", "PK\5\6"s + std::string(18, '\0'), "application/zip"},
        TypeCase{"a", "\x1F\x8B\x08\0\0\0"s, "application/gzip"},
        TypeCase{"a", "wOFF\0\1\0\0"s, "font/woff"},
        TypeCase{"a", "wOF2\0\1\0\0"s, "font/woff2"},
        TypeCase{"a", "\0\1\0\0\0\x0F\0\x80"s, "font/ttf"},
        TypeCase{"a", "OTTO\0\x0B"s, "font/otf"},
        TypeCase{"a", "\0asm\1\0\0\0"s, "application/wasm"},
        TypeCase{"a", "ID3\4\0\0"s, "audio/mpeg"},
        TypeCase{"a", "\xFF\xFB\x90\x64"s, "audio/mpeg"},
        TypeCase{"a", "OggS\0\2"s, "audio/ogg"},
        TypeCase{"a", "RIFF\0\0\0\0WAVEfmt "s, "audio/wav"},
        TypeCase{"a", "fLaC\0\0\0\x22"s, "audio/flac"},
        TypeCase{"a", "\0\0\0\x20" "ftypisom\0\0\2\0"s, "video/mp4"},
        TypeCase{"a", "\0\0\0\x1C" "ftypM4A \0\0\0\0"s, "audio/mp4"},
        TypeCase{"a", "\0\0\0\x1C" "ftypavif\0\0\0\0"s, "image/avif"},
        TypeCase{"a", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm"s, "video/webm"},
        TypeCase{"a", "\x1A\x45\xDF\xA3\x9F\x42\x82\x88matroska"s, "video/x-matroska"},
        TypeCase{"a", "\x7F" "ELF\2\1\1"s, "application/x-executable"},
        TypeCase{"a", pe_image(), "application/vnd.microsoft.portable-executable"},
        TypeCase{"a", "#!/bin/sh\n", "text/x-shellscript"},
        TypeCase{"a", "<?xml version=\"1.0\"?><a/>", "application/xml"},
        // HTML: doctype or a known tag, any letter case, after white space.
        TypeCase{"a.js", "<!doctype html><html>", "text/html"},
        TypeCase{"a.json", "<!DOCTYPE HTML>", "text/html"},
        TypeCase{"a.css", " \t\r\n\f<html lang=\"en\">", "text/html"},
        TypeCase{"a.txt", "<BODY>", "text/html"},
        TypeCase{"a.txt", "<p>text", "text/html"},
        TypeCase{"a.txt", "<!-- note -->", "text/html"},
        TypeCase{"a.txt", "\xEF\xBB\xBF<!doctype html>", "text/html"},
        // Not signatures: the extension decides.
        TypeCase{"a.txt", "<abbr>", "text/plain"},
        TypeCase{"a.txt", "<htmlx>", "text/plain"},
        TypeCase{"a.txt", "<html", "text/plain"},
        TypeCase{"a.txt", "MZ not a program", "text/plain"},
        TypeCase{"a.txt", "true", "text/plain"},
        TypeCase{"a.txt", "BM is a text", "text/plain"},
        TypeCase{"a.txt", "", "text/plain"},
        TypeCase{"a.txt", "\x89PN"s, "text/plain"}));

// The body "x" matches no signature, so only the name counts. The extension is looked up without
// regard to case, a name with no "." is looked up whole, and anything not found gives "text/html".
INSTANTIATE_TEST_SUITE_P(
    Extensions, ContentType,
    testing::Values(
        TypeCase{"a.bin", "x", "application/octet-stream"},
        TypeCase{"a.css", "x", "text/css"},
        TypeCase{"a.less", "x", "text/css"},
        TypeCase{"a.sass", "x", "text/css"},
        TypeCase{"a.styl", "x", "text/css"},
        TypeCase{"a.csv", "x", "text/csv"},
        TypeCase{"a.html", "x", "text/html"},
        TypeCase{"a.ico", "x", "image/vnd.microsoft.icon"},
        TypeCase{"assets/index-BJ8GLCCZ.js", "(function(){})()", "text/javascript"},
        TypeCase{"a.mjs", "x", "text/javascript"},
        TypeCase{"data/total04.json", "[{\"led1\":null}]", "application/json"},
        TypeCase{"a.jsonld", "{}", "application/ld+json"},
        TypeCase{"a.mp4", "x", "video/mp4"},
        TypeCase{"a.rtf", "{\\rtf1}", "application/rtf"},
        TypeCase{"a.svg", "<svg/>", "image/svg+xml"},
        TypeCase{"a.txt", "x", "text/plain"},
        TypeCase{"A.CSS", "x", "text/css"},
        // Unknown or missing extensions.
        TypeCase{"a.jpeg", "x", "text/html"},
        TypeCase{"a.", "x", "text/html"},
        TypeCase{"Makefile", "x", "text/html"},
        TypeCase{"database/PV", "x", "text/html"},
        TypeCase{"v1.2/readme", "x", "text/html"},  // the last "." starts "2/readme"
        TypeCase{"js", "x", "text/javascript"},    // no ".": the whole name is looked up
        TypeCase{"", "x", "text/html"},
        // ".svg" names are never sniffed.
        TypeCase{"icon.svg", "\x89PNG\r\n\x1A\n"s, "image/svg+xml"},
        TypeCase{"icon.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
        TypeCase{"ICON.SVG", "<!doctype html>", "image/svg+xml"},
        TypeCase{"icon.svgz", "x", "text/html"}));

// sniff_content_type returns an empty string when no signature matches. That includes bare
// prefixes of real signatures ("PK", the two gzip bytes) and a RIFF header with an unrecognised
// form type. The s suffix on "\0\0\0\0" keeps the four NULs; without it that body would be empty.
TEST(Sniff, PlainTextAndUnknownDataShowNothing) {
  for (const std::string body : {""s, "hello"s, "{\"a\":1}"s, "\0\0\0\0"s, "PK"s, "\x1F\x8B"s, "RIFF\0\0\0\0AAAA"s})
    EXPECT_EQ(kovaplan::sniff_content_type(body), "") << testing::PrintToString(body);
}

}  // namespace
