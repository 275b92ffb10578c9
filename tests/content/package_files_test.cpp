// The phone package behind "Android(.apk)" and the logo in the forms the
// window, the installers and the desktop take it.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "test_files.h"
#include "zip_reader.h"

namespace {

using kovaplan_test::find_member;
using kovaplan_test::icons_file;
using kovaplan_test::png_header;
using kovaplan_test::read_zip;
using kovaplan_test::serve;

// Widens ASCII text to UTF-16LE by appending a zero byte after each character, so names can be
// searched for inside the binary manifest. Only ASCII input gives correct code units.
std::string utf16le(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(PhonePackage, IsServedAsAZipOfTheExactSize) {
  const auto served = serve("/app/gh.apk");
  EXPECT_EQ(served.response.content_type, "application/zip");
  EXPECT_EQ(served.response.body.size(), 1743561u);
  // PK\x03\x04 is the signature of a ZIP local file header, so the first member must start at byte
  // 0.
  EXPECT_TRUE(served.response.body.starts_with("PK\x03\x04"));
}

TEST(PhonePackage, UnzipsAndIsLaidOutAsAnAndroidPackage) {
  const std::string apk = serve("/app/gh.apk").response.body;
  const auto members = read_zip(apk);  // throws on a damaged member or CRC
  ASSERT_FALSE(members.empty());

  // Binary manifest first, as packaging tools write it, naming the package.
  EXPECT_EQ(members.front().name, "AndroidManifest.xml");
  const std::string& manifest = members.front().data;
  ASSERT_GE(manifest.size(), 8u);
  // The first four bytes hold chunk type 0x0003 and header size 0x0008, both little-endian. The
  // 32-bit length at offset 4 must cover the whole member.
  EXPECT_EQ(manifest.substr(0, 4), std::string("\x03\x00\x08\x00", 4)) << "binary XML chunk";
  EXPECT_EQ(kovaplan_test::le32(manifest, 4), manifest.size());
  EXPECT_NE(manifest.find(utf16le("com.kovaplan.gh")), std::string::npos);
  EXPECT_NE(manifest.find(utf16le("android.intent.action.MAIN")), std::string::npos);
  EXPECT_NE(manifest.find(utf16le("android.permission.INTERNET")), std::string::npos);

  // The phone page and everything it links to.
  const auto* page = find_member(members, "assets/www/index.html");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->data.find("name=\"viewport\""), std::string::npos);
  std::set<std::string> linked;
  // Collects every src or href target from the page, then every fetch(" and src = " target from
  // the script. Each must exist as a member under assets/www/, and PNG targets must parse as PNGs.
  const std::regex link(R"re((?:src|href)="([^"]+)")re");
  for (auto it = std::sregex_iterator(page->data.begin(), page->data.end(), link); it != std::sregex_iterator(); ++it)
    linked.insert((*it)[1]);
  const auto* script = find_member(members, "assets/www/app.js");
  ASSERT_NE(script, nullptr);
  const std::regex fetched(R"re((?:fetch\("|src = ")([^"]+)")re");
  for (auto it = std::sregex_iterator(script->data.begin(), script->data.end(), fetched); it != std::sregex_iterator(); ++it)
    linked.insert((*it)[1]);
  // The script builds the screenshot names at run time, so the six are added by hand. The bare
  // prefix the regex captures is skipped below.
  for (int i = 1; i <= 6; ++i) linked.insert("img/screen-" + std::to_string(i) + ".png");
  EXPECT_GE(linked.size(), 10u);
  for (const std::string& rel : linked) {
    if (rel == "img/screen-") continue;  // the page script builds these names; listed above
    SCOPED_TRACE(rel);
    const auto* target = find_member(members, "assets/www/" + rel);
    ASSERT_NE(target, nullptr);
    if (rel.ends_with(".png")) {
      EXPECT_TRUE(png_header(target->data).has_value());
    }
  }
  EXPECT_EQ(find_member(members, "assets/www/data/total04.json")->data, kovaplan_test::public_file("data/total04.json"));

  // Launcher icons at the five densities.
  const std::pair<const char*, std::uint32_t> densities[] = {
      {"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192}};
  for (const auto& [density, px] : densities) {
    const auto* icon = find_member(members, std::string("res/mipmap-") + density + "/ic_launcher.png");
    ASSERT_NE(icon, nullptr) << density;
    const auto png = png_header(icon->data);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, px);
    EXPECT_EQ(png->height, px);
  }

  // Stored members start on a 4-byte boundary; the JAR manifest lists every other member.
  const auto* jar = find_member(members, "META-INF/MANIFEST.MF");
  ASSERT_NE(jar, nullptr);
  EXPECT_TRUE(jar->data.starts_with("Manifest-Version: 1.0\r\n"));
  // Every member uncompressed with method 0 must have its data at a multiple of 4. Every member
  // other than the JAR manifest itself needs a "Name:" line followed by a SHA-256 digest line,
  // using CRLF endings.
  for (const auto& m : members) {
    SCOPED_TRACE(m.name);
    if (m.method == 0) {
      EXPECT_EQ(m.data_offset % 4, 0u);
    }
    if (m.name != "META-INF/MANIFEST.MF") {
      EXPECT_NE(jar->data.find("Name: " + m.name + "\r\nSHA-256-Digest: "), std::string::npos);
    }
  }
}

TEST(LogoFiles, WindowIconIsSixteenSquareRgba) {
  const std::string rgba = icons_file("logo-16.rgba");
  // 16 × 16 pixels × 4 bytes = 1024. Alpha is the fourth byte of each pixel, so the loop starts at
  // index 3 and steps by 4.
  ASSERT_EQ(rgba.size(), 1024u);
  int opaque = 0, clear = 0;
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    const auto a = static_cast<unsigned char>(rgba[i]);
    opaque += a == 255;
    clear += a == 0;
  }
  // More than 40 of the 256 pixels must be fully opaque.
  EXPECT_GT(opaque, 40) << "the logo covers a good part of the square";
  EXPECT_GT(clear, 0) << "and leaves transparent corners";
}

TEST(LogoFiles, PngsHaveTheirSizes) {
  // The icons copy of the logo must be byte-identical to the one the bundle serves.
  EXPECT_EQ(icons_file("logo.png"), kovaplan_test::public_file("logo.png"));
  const auto logo = png_header(icons_file("logo.png"));
  ASSERT_TRUE(logo.has_value());
  EXPECT_EQ(logo->width, 415u);
  EXPECT_EQ(logo->height, 415u);
  EXPECT_EQ(logo->color_type, 6);
  for (int px : {16, 24, 32, 48, 64, 72, 96, 128, 256}) {
    const auto png = png_header(icons_file("hicolor/" + std::to_string(px) + "x" + std::to_string(px) + ".png"));
    ASSERT_TRUE(png.has_value()) << px;
    EXPECT_EQ(png->width, static_cast<std::uint32_t>(px));
    EXPECT_EQ(png->height, static_cast<std::uint32_t>(px));
    EXPECT_EQ(png->color_type, 6);
  }
}

TEST(LogoFiles, IcoHoldsNineThirtyTwoBitImages) {
  const std::string ico = icons_file("logo.ico");
  // Requires the 6-byte header plus nine 16-byte directory entries.
  ASSERT_GE(ico.size(), 6u + 9 * 16);
  EXPECT_EQ(kovaplan_test::le16(ico, 0), 0);
  EXPECT_EQ(kovaplan_test::le16(ico, 2), 1) << "icon, not cursor";
  ASSERT_EQ(kovaplan_test::le16(ico, 4), 9);
  const int sizes[] = {16, 24, 32, 48, 64, 72, 96, 128, 256};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(sizes[i]);
    const std::size_t e = 6 + 16 * i;
    // A width or height byte of 0 stands for 256.
    const int w = static_cast<unsigned char>(ico[e]) ? static_cast<unsigned char>(ico[e]) : 256;
    const int h = static_cast<unsigned char>(ico[e + 1]) ? static_cast<unsigned char>(ico[e + 1]) : 256;
    EXPECT_EQ(w, sizes[i]);
    EXPECT_EQ(h, sizes[i]);
    EXPECT_EQ(kovaplan_test::le16(ico, e + 6), 32) << "bits per pixel";
    const std::size_t length = kovaplan_test::le32(ico, e + 8), offset = kovaplan_test::le32(ico, e + 12);
    ASSERT_LE(offset + length, ico.size());
    const std::string_view image = std::string_view(ico).substr(offset, length);
    // Each image is either an embedded PNG or a BMP without its file header.
    if (const auto png = png_header(image)) {
      EXPECT_EQ(png->width, static_cast<std::uint32_t>(w));
      EXPECT_EQ(png->color_type, 6);
    } else {
      // BITMAPINFOHEADER: the height counts colour rows and mask rows.
      EXPECT_EQ(kovaplan_test::le32(image, 0), 40u);
      EXPECT_EQ(kovaplan_test::le32(image, 4), static_cast<std::uint32_t>(w));
      EXPECT_EQ(kovaplan_test::le32(image, 8), static_cast<std::uint32_t>(2 * h));
      EXPECT_EQ(kovaplan_test::le16(image, 14), 32);
      // A BMP image is a 40-byte header, 4 bytes per colour pixel, and a 1-bit mask whose rows are
      // padded to 32 bits. For w = h = 16 that is 40 + 1024 + 4 × 16 = 1128.
      EXPECT_EQ(length, 40u + 4u * w * h + ((w + 31) / 32) * 4u * h);
    }
  }
}

TEST(LogoFiles, IcnsChunksAddUpAndHoldPngs) {
  const std::string icns = icons_file("logo.icns");
  ASSERT_GE(icns.size(), 8u);
  EXPECT_EQ(icns.substr(0, 4), "icns");
  // ICNS fields are big-endian. The length at offset 4 must equal the file size.
  EXPECT_EQ(kovaplan_test::be32(icns, 4), icns.size());
  std::set<std::string> kinds;
  for (std::size_t at = 8; at < icns.size();) {
    ASSERT_LE(at + 8, icns.size());
    const std::string kind = icns.substr(at, 4);
    const std::size_t length = kovaplan_test::be32(icns, at + 4);
    // Each chunk's length includes its 8-byte header. Requiring at least 8 keeps the loop
    // advancing, since a zero length would never move at.
    ASSERT_GE(length, 8u);
    ASSERT_LE(at + length, icns.size());
    const auto png = png_header(std::string_view(icns).substr(at + 8, length - 8));
    ASSERT_TRUE(png.has_value()) << kind;
    if (kind == "ic07") {
      EXPECT_EQ(png->width, 128u);
    }
    if (kind == "ic08") {
      EXPECT_EQ(png->width, 256u);
    }
    if (kind == "ic09") {
      EXPECT_EQ(png->width, 512u);
    }
    kinds.insert(kind);
    at += length;
  }
  for (const char* k : {"icp4", "icp5", "ic07", "ic08", "ic09"}) EXPECT_TRUE(kinds.count(k)) << k;
}

}  // namespace
