/*
 * Turns a bundle-origin URL into a response: requested_name decodes the path into a file name,
 * asset_key normalizes it into a table key, and serve_asset reads that entry. On a miss it writes
 * one log line, then tries the key plus ".html", then the key plus "/index.html", and finally the
 * entry page. Bodies served from ".html" keys get their UTF-8 repaired.
 */
#include "bundle/asset_request.h"

#include "bundle/asset_table.h"
#include "bundle/content_type.h"
#include "bundle/utf8.h"

#include <cstring>

namespace kovaplan {
namespace {

// The last resort of serve_asset, tried after every other key has missed.
constexpr std::string_view kEntryKey = "/index.html";

int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%" not followed by two hex digits stays as it is.
std::string percent_decoded(std::string_view s) {
  // With no "%" at all, the text is returned as a copy without any further scan.
  std::size_t i = s.find('%');
  if (i == std::string_view::npos) return std::string(s);
  std::string out;
  out.reserve(s.size());
  out.append(s.substr(0, i));
  for (; i < s.size(); ++i) {
    // Both hex digits must exist: "%41" becomes "A", while a trailing "%4" or a "%zz" is copied as
    // typed.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hex_value(s[i + 1]);
      const int lo = hex_value(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi << 4 | lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

std::string_view path_of(std::string_view url) noexcept {
  std::size_t end = 0;
  while (end < url.size() && url[end] != '?' && url[end] != '#') ++end;
  url = url.substr(0, end);
  if (!url.starts_with(kBundleOrigin)) return {};
  std::string_view path = url.substr(kBundleOrigin.size());
  // "kovaplan://localhostevil/…" is another host, not a path of ours.
  if (!path.empty() && path.front() != '/') return {};
  if (path.ends_with('/')) path.remove_suffix(1);
  return path;
}

// Text on the stack while it is short: the diagnostic line and the probed
// keys of a fallback cost no allocation in the common case.
class ShortText {
 public:
  void append(std::string_view s) {
    // Once overflow_ holds text, every later append goes there and buffer_ is not used again, so
    // overflow_ alone decides where the text lives.
    if (overflow_.empty() && size_ + s.size() <= sizeof buffer_) {
      std::memcpy(buffer_ + size_, s.data(), s.size());
      size_ += s.size();
      return;
    }
    if (overflow_.empty()) overflow_.assign(buffer_, size_);
    overflow_.append(s);
  }
  std::string_view view() const { return overflow_.empty() ? std::string_view(buffer_, size_) : overflow_; }

 private:
  char buffer_[192];
  std::size_t size_ = 0;
  std::string overflow_;
};

// The name goes into a single diagnostic line, so control bytes that a
// request smuggled in through percent-encoding are shown escaped.
void append_printable(ShortText& line, std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t plain = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    // Only bytes below 0x20 and 0x7F are escaped; a newline becomes \x0A, and bytes of 0x80 and up
    // pass through unchanged.
    if (b >= 0x20 && b != 0x7F) continue;
    line.append(name.substr(plain, i - plain));
    const char escaped[4] = {'\\', 'x', kHex[b >> 4], kHex[b & 0xF]};
    line.append(std::string_view(escaped, 4));
    plain = i + 1;
  }
  line.append(name.substr(plain));
}

void log_fallback(std::ostream& log, std::string_view name) {
  ShortText line;
  line.append("Asset `");
  append_printable(line, name);
  line.append("` not found; fallback to ");
  append_printable(line, name);
  line.append(".html\n");
  const std::string_view text = line.view();
  log.write(text.data(), static_cast<std::streamsize>(text.size()));
  log.flush();
}

// Names as the interface writes them: no "\", no empty or "." segment, so
// the key is the name behind a "/".
bool is_plain(std::string_view name) noexcept {
  // Running one past the end with a virtual "/" closes the last segment, so "a/" fails on its
  // empty final segment and "" fails at once.
  std::size_t segment_start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    const char c = i < name.size() ? name[i] : '/';
    if (c == '\\') return false;
    if (c != '/') continue;
    const std::size_t length = i - segment_start;
    if (length == 0 || (length == 1 && name[segment_start] == '.')) return false;
    segment_start = i + 1;
  }
  return true;
}

struct Hit {
  // Points at the entry's own key in the table, so it stays valid after the probe text that found
  // it is gone.
  std::string_view key;
  std::string body;
};

std::optional<Hit> read(const AssetTable& table, std::string_view key) {
  const AssetEntry* entry = table.find(key);
  if (!entry) return std::nullopt;
  std::optional<std::string> body = decompress(*entry);
  if (!body) return std::nullopt;
  return Hit{entry->key, std::move(*body)};
}

}  // namespace

std::string requested_name(std::string_view url) {
  const std::string_view path = path_of(url);
  if (path.empty()) return "index.html";
  // Dropping the leading "/" first leaves the UTF-8 check unchanged.
  std::string name = percent_decoded(path.substr(1));
  utf8::repair(name);
  return name;
}

std::string asset_key(std::string_view name) {
  std::string key;
  if (is_plain(name)) {
    key.reserve(name.size() + 1);
    key += '/';
    key += name;
    return key;
  }
  // Example: "a//./b" gives "/a/b"; ".." segments survive, and a name made only of separators
  // gives "/".
  key.reserve(name.size() + 1);
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view segment = name.substr(start, end - start);
    if (!segment.empty() && segment != ".") {
      key += '/';
      key += segment;
    }
    start = end + 1;
  }
  if (key.empty()) key.push_back('/');
  return key;
}

std::optional<AssetResponse> serve_asset(const AssetTable& table, std::string_view url, std::ostream& log) {
  const std::string name = requested_name(url);
  const std::string key = asset_key(name);

  std::optional<Hit> hit = read(table, key);
  // Set on the first miss even when a probe then succeeds, so a page found as "about.html" still
  // counts as a fallback.
  const bool fallback = !hit;
  if (!hit) {
    log_fallback(log, name);
    ShortText probe;
    probe.append(key);
    probe.append(".html");
    hit = read(table, probe.view());
    if (!hit) {
      ShortText index;
      index.append(key);
      index.append("/index.html");
      hit = read(table, index.view());
    }
  }
  if (!hit) hit = read(table, kEntryKey);
  if (!hit) return std::nullopt;

  AssetResponse response;
  response.body = std::move(hit->body);
  response.fallback = fallback;
  if (hit->key.ends_with(".html")) utf8::repair(response.body);
  // Uses the requested name, not the key that answered: "about" has no dot, so unless the body
  // sniffs as something, the extension table's default decides.
  response.content_type = content_type_for(name, response.body);
  return response;
}

}  // namespace kovaplan
