/*
 * Parses a ZIP archive held in a string. read_zip finds the end-of-central-directory record near
 * the tail and walks each central directory entry. For each entry it checks the local header,
 * copies or inflates the member's bytes and compares their CRC-32 before keeping the member. le16
 * and le32 throw rather than read past the end, so every offset taken from the archive is
 * bounds-checked when it is first used.
 */
#pragma once
// Reads a ZIP archive held in memory: its central directory and every member,
// inflated with zlib and checked against its CRC-32. Throws on any fault.

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kovaplan_test {

// One member that read_zip has validated; data holds all of its uncompressed bytes, already
// checked against the CRC-32 in the central directory.
struct ZipMember {
  std::string name;
  int method = 0;                // 0 stored, 8 deflated
  std::size_t data_offset = 0;   // where the member's bytes start in the archive
  std::size_t local_extra = 0;   // length of the local header's extra field
  std::string data;              // decompressed
};

// Assembles four bytes low byte first. With a 10-byte view, a read at 7 needs bytes 7 to 10 and
// throws, since 7 + 4 > 10.
inline std::uint32_t le32(std::string_view s, std::size_t at) {
  if (at + 4 > s.size()) throw std::runtime_error("read past the end of the archive");
  // Each char is widened through unsigned char so that bytes above 0x7F do not sign-extend into
  // the high bits.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

inline std::uint16_t le16(std::string_view s, std::size_t at) {
  if (at + 2 > s.size()) throw std::runtime_error("read past the end of the archive");
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// Inflates in a single call into a buffer of exactly the uncompressed size taken from the
// directory.
inline std::string inflate_raw(std::string_view packed, std::size_t size) {
  std::string out(size, '\0');
  z_stream z{};
  // A negative window size selects raw deflate with no zlib header or trailer, the form ZIP
  // members use.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2 failed");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // With all input and output given at once, Z_FINISH must end the stream in this one call.
  const int rc = inflate(&z, Z_FINISH);
  const auto produced = z.total_out;
  inflateEnd(&z);
  // A stream that ends early, with fewer bytes than promised, is rejected as well, so the result
  // always has exactly size bytes.
  if (rc != Z_STREAM_END || produced != size) throw std::runtime_error("deflate stream is damaged");
  return out;
}

inline std::vector<ZipMember> read_zip(std::string_view zip) {
  // 22 bytes is the fixed size of the end-of-central-directory record with an empty comment.
  if (zip.size() < 22) throw std::runtime_error("too short for a ZIP archive");
  std::size_t eocd = zip.size() - 22;  // no archive comment expected, but look back a little
  // Scans backward a byte at a time; the 22 + 0xFFFF limit allows the longest possible comment. A
  // 100-byte archive with no comment matches at once at offset 78.
  while (le32(zip, eocd) != 0x06054B50) {
    if (eocd == 0 || zip.size() - eocd > 22 + 0xFFFF) throw std::runtime_error("no end of central directory");
    --eocd;
  }
  // Offset 10 holds the total entry count and offset 16 the start of the central directory.
  const std::size_t count = le16(zip, eocd + 10);
  std::size_t at = le32(zip, eocd + 16);
  std::vector<ZipMember> members;
  for (std::size_t i = 0; i < count; ++i) {
    if (le32(zip, at) != 0x02014B50) throw std::runtime_error("bad central directory entry");
    ZipMember m;
    m.method = le16(zip, at + 10);
    const std::uint32_t crc = le32(zip, at + 16);
    const std::size_t packed = le32(zip, at + 20);
    const std::size_t size = le32(zip, at + 24);
    const std::size_t name_len = le16(zip, at + 28);
    const std::size_t extra_len = le16(zip, at + 30);
    const std::size_t comment_len = le16(zip, at + 32);
    const std::size_t local = le32(zip, at + 42);
    m.name = std::string(zip.substr(at + 46, name_len));
    // Moves to the next central entry: 46 fixed bytes plus name, extra field and comment.
    at += 46 + name_len + extra_len + comment_len;

    // The local header is read again because its extra field length may differ from the central
    // one; only the names must match.
    if (le32(zip, local) != 0x04034B50) throw std::runtime_error("bad local header for " + m.name);
    if (std::string_view(zip.substr(local + 30, le16(zip, local + 26))) != m.name)
      throw std::runtime_error("local and central names differ for " + m.name);
    m.local_extra = le16(zip, local + 28);
    // A local header at 0 with a 5-byte name and no extra field puts the data at 30 + 5 + 0 = 35.
    m.data_offset = local + 30 + le16(zip, local + 26) + m.local_extra;
    if (m.data_offset + packed > zip.size()) throw std::runtime_error("member runs past the end: " + m.name);
    const std::string_view raw = zip.substr(m.data_offset, packed);
    if (m.method == 0) {
      // Stored data must have equal packed and unpacked sizes.
      if (packed != size) throw std::runtime_error("stored member with two sizes: " + m.name);
      m.data = std::string(raw);
    } else if (m.method == 8) {
      m.data = inflate_raw(raw, size);
    } else {
      throw std::runtime_error("unsupported method for " + m.name);
    }
    // crc32 seeded with 0 gives the standard ZIP checksum of the decompressed bytes.
    const auto actual = crc32(0L, reinterpret_cast<const Bytef*>(m.data.data()), static_cast<uInt>(m.data.size()));
    if (actual != crc) throw std::runtime_error("CRC mismatch in " + m.name);
    members.push_back(std::move(m));
  }
  return members;
}

// Linear search returning the first member with that name, or nullptr; the pointer stays valid
// only while the vector is unchanged.
inline const ZipMember* find_member(const std::vector<ZipMember>& members, std::string_view name) {
  for (const auto& m : members)
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace kovaplan_test
