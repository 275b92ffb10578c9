// Packs a directory of interface files into the source of an AssetTable.
//
//   kovaplan_bundle_tool --dist DIR --cpp OUT.cpp [--blob OUT.bin]
//                        [--function ns::name] [--cache DIR]
//                        [--identity] [--coff]
//
// Every file becomes one entry keyed by its absolute URL path and holding one
// Brotli stream (quality 11, 16 MiB window); identical files share one stored
// value. With --blob the stored values go into one binary file that the
// generated source pulls in with `.incbin`, so the generated C++ stays small
// however large the interface grows; without it each value is written as its
// own array, which lets the address sanitizer see the bounds of every value. With --cache, streams of
// files that did not change since the last run are reused (after checking
// that they still decode to the file), as quality 11 is slow; the directory
// keeps only the streams of the latest run.
//
// For the Windows build: --identity stores each file's own bytes instead of
// a Brotli stream (the program then needs no Brotli decoder), and --coff
// writes the blob's assembly for PE/COFF objects instead of ELF ones.

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bundle/asset_hash.h"
#include "bundle/utf8.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path dist;
  fs::path cpp;
  fs::path blob;
  fs::path cache;
  std::string function = "kovaplan::bundled_assets";
  bool identity = false;
  bool coff = false;
};

struct File {
  std::string key;
  std::size_t value;  // index into the distinct values
};

struct Value {
  std::string raw;
  std::string stored;
  std::size_t offset = 0;  // in the blob
  std::string first_key;
};

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) fail("missing value after " + arg);
      return argv[++i];
    };
    if (arg == "--dist") o.dist = value();
    else if (arg == "--cpp") o.cpp = value();
    else if (arg == "--blob") o.blob = value();
    else if (arg == "--function") o.function = value();
    else if (arg == "--cache") o.cache = value();
    else if (arg == "--identity") o.identity = true;
    else if (arg == "--coff") o.coff = true;
    else fail("unknown argument " + arg);
  }
  if (o.dist.empty() || o.cpp.empty()) fail("--dist and --cpp are required");
  if (o.function.rfind("::") == std::string::npos) fail("--function needs a namespace, as in ns::name");
  return o;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  if (!in && !in.eof()) fail("cannot read " + path.string());
  return std::move(s).str();
}

void write_file(const fs::path& path, std::string_view content) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) fail("cannot write " + path.string());
}

std::string compress(const std::string& raw) {
  std::string out(BrotliEncoderMaxCompressedSize(raw.size()) + 64, '\0');
  std::size_t size = out.size();
  // 24 bits is the largest window a standard (RFC 7932) stream may use.
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, raw.size(),
                             reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    fail("Brotli compression failed");
  out.resize(size);
  return out;
}

bool decodes_to(const std::string& stored, const std::string& raw) {
  std::string out(raw.size(), '\0');
  std::size_t size = out.size();
  const bool ok = BrotliDecoderDecompress(stored.size(), reinterpret_cast<const std::uint8_t*>(stored.data()), &size,
                                          reinterpret_cast<std::uint8_t*>(out.data())) ==
                  BROTLI_DECODER_RESULT_SUCCESS;
  return ok && size == raw.size() && out == raw;
}

std::string cache_name(const std::string& raw) {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%zu.br",
                static_cast<unsigned long long>(kovaplan::asset_hash::of_key(raw, 0)), raw.size());
  return name;
}

std::string stored_form(const std::string& raw, const fs::path& cache) {
  const fs::path cached = cache.empty() ? fs::path() : cache / cache_name(raw);
  if (!cached.empty() && fs::exists(cached)) {
    std::string stored = read_file(cached);
    if (decodes_to(stored, raw)) return stored;
  }
  std::string stored = compress(raw);
  if (!decodes_to(stored, raw)) fail("a compressed value does not decode to its file");
  if (!cached.empty()) write_file(cached, stored);
  return stored;
}

void compress_all(std::vector<Value>& values, const fs::path& cache, bool identity) {
  if (identity) {
    for (Value& v : values) v.stored = v.raw;
    return;
  }
  std::atomic<std::size_t> next{0};
  const unsigned workers =
      std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), static_cast<unsigned>(values.size())));
  std::vector<std::jthread> threads;
  std::mutex failure_lock;
  std::string failure;
  for (unsigned t = 0; t < workers; ++t)
    threads.emplace_back([&] {
      try {
        for (std::size_t i; (i = next++) < values.size();) values[i].stored = stored_form(values[i].raw, cache);
      } catch (const std::exception& e) {
        const std::lock_guard lock(failure_lock);
        failure = e.what();
        next = values.size();
      }
    });
  threads.clear();
  if (!failure.empty()) fail(failure);
}

// A request can only ever reach keys that are what a path turns into.
void warn_if_unreachable(const std::string& key) {
  bool reachable = kovaplan::utf8::first_invalid(key) == key.size() && key.find('\\') == std::string::npos;
  for (std::size_t start = 1; reachable && start <= key.size();) {
    std::size_t end = key.find('/', start);
    if (end == std::string::npos) end = key.size();
    const std::string_view segment = std::string_view(key).substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") reachable = false;
    start = end + 1;
  }
  if (!reachable) std::cerr << "kovaplan_bundle_tool: warning: no request can reach " << key << "\n";
}

struct PerfectHash {
  std::uint64_t hash_seed = 0;
  std::vector<std::uint32_t> bucket_seeds;
  std::vector<std::size_t> slot_of;  // per file
};

std::optional<PerfectHash> try_place(const std::vector<File>& files, std::uint64_t hash_seed) {
  namespace ah = kovaplan::asset_hash;
  const std::size_t n = files.size();
  const std::size_t bucket_count = std::max<std::size_t>(1, (n + 1) / 2);

  std::vector<std::uint64_t> hashes(n);
  for (std::size_t i = 0; i < n; ++i) hashes[i] = ah::of_key(files[i].key, hash_seed);
  {
    std::vector<std::uint64_t> sorted = hashes;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;
  }

  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < n; ++i) buckets[ah::bucket(hashes[i], bucket_count)].push_back(i);
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

  PerfectHash ph;
  ph.hash_seed = hash_seed;
  ph.bucket_seeds.assign(bucket_count, 0);
  ph.slot_of.assign(n, 0);
  std::vector<bool> taken(n, false);
  std::vector<std::size_t> slots;
  for (std::size_t b : order) {
    if (buckets[b].empty()) continue;
    bool placed = false;
    for (std::uint32_t seed = 0; seed < (1u << 20) && !placed; ++seed) {
      slots.clear();
      for (std::size_t i : buckets[b]) {
        const std::size_t s = ah::slot(hashes[i], seed, n);
        if (taken[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) break;
        slots.push_back(s);
      }
      if (slots.size() != buckets[b].size()) continue;
      for (std::size_t k = 0; k < slots.size(); ++k) {
        taken[slots[k]] = true;
        ph.slot_of[buckets[b][k]] = slots[k];
      }
      ph.bucket_seeds[b] = seed;
      placed = true;
    }
    if (!placed) return std::nullopt;
  }
  return ph;
}

PerfectHash place(const std::vector<File>& files) {
  std::uint64_t seed = 0x6b6f7661706c616eULL;
  for (int attempt = 0; attempt < 64; ++attempt, seed = kovaplan::asset_hash::mix(seed))
    if (auto ph = try_place(files, seed)) return *ph;
  fail("no perfect hash found for the keys");
}

std::string cpp_string(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", b);
      out += esc;
    }
  }
  return out + "\"sv";
}

std::string asm_string(const std::string& path) {
  std::string out = "\"";
  for (char c : path) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Text for inside a C++ string literal.
std::string c_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", static_cast<unsigned char>(c));
      out += esc;
    } else {
      out += c;
    }
  }
  return out;
}

std::string thousands(std::size_t v) {
  const std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string generate_cpp(const Options& o, const std::vector<File>& files, const std::vector<Value>& values,
                         const PerfectHash& ph, const std::string& symbol, std::size_t blob_size) {
  const std::size_t split = o.function.rfind("::");
  const std::string ns = o.function.substr(0, split);
  const std::string function = o.function.substr(split + 2);
  const bool incbin = !o.blob.empty();

  std::ostringstream s;
  s << "// Generated by kovaplan_bundle_tool; do not edit.\n"
       "#include <cstdint>\n#include <string_view>\n\n#include \"bundle/asset_table.h\"\n\n";
  if (incbin && o.coff) {
    s << "__asm__(\n"
         "    \".section .rdata$" << symbol << ",\\\"dr\\\"\\n\"\n"
         "    \".balign 16\\n\"\n"
         "    \".globl " << symbol << "\\n\"\n"
         "    \"" << symbol << ":\\n\"\n"
         "    \".incbin " << c_escaped(asm_string(fs::absolute(o.blob).string())) << "\\n\"\n"
         "    \".text\\n\");\n\n"
         "extern \"C\" const unsigned char " << symbol << "[" << blob_size << "];\n\n";
  } else if (incbin) {
    s << "__asm__(\n"
         "    \".pushsection .rodata." << symbol << ",\\\"a\\\"\\n\"\n"
         "    \".balign 16\\n\"\n"
         "    \".globl " << symbol << "\\n\"\n"
         "    \".hidden " << symbol << "\\n\"\n"
         "    \".type " << symbol << ", @object\\n\"\n"
         "    \"" << symbol << ":\\n\"\n"
         "    \".incbin " << c_escaped(asm_string(fs::absolute(o.blob).string())) << "\\n\"\n"
         "    \".size " << symbol << ", " << blob_size << "\\n\"\n"
         "    \".popsection\\n\");\n\n"
         "extern \"C\" const unsigned char " << symbol << "[" << blob_size << "];\n\n";
  }
  s << "namespace {\n\nusing namespace std::string_view_literals;\n\n";
  if (!incbin) {
    for (std::size_t v = 0; v < values.size(); ++v) {
      s << "constexpr unsigned char kValue" << v << "[] = {";
      for (std::size_t i = 0; i < values[v].stored.size(); ++i)
        s << (i % 20 == 0 ? "\n   " : "") << ' ' << static_cast<unsigned>(static_cast<unsigned char>(values[v].stored[i])) << ',';
      s << "\n};\n";
    }
    s << "\n";
  }

  std::vector<const File*> by_slot(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) by_slot[ph.slot_of[i]] = &files[i];
  s << "constexpr kovaplan::AssetEntry kSlots[] = {\n";
  for (const File* f : by_slot) {
    const Value& v = values[f->value];
    s << "    {" << cpp_string(f->key) << ", {";
    if (incbin) s << symbol << " + " << v.offset;
    else s << "kValue" << f->value;
    s << ", " << v.stored.size() << "}, " << v.raw.size() << "},\n";
  }
  s << "};\n\nconstexpr std::uint32_t kBucketSeeds[] = {";
  for (std::size_t b = 0; b < ph.bucket_seeds.size(); ++b) s << (b % 12 == 0 ? "\n   " : "") << ' ' << ph.bucket_seeds[b] << ',';
  s << "\n};\n\nconstexpr kovaplan::AssetTable kTable{kSlots, kBucketSeeds, 0x" << std::hex << ph.hash_seed << std::dec
    << "ULL};\n\n}  // namespace\n\nnamespace " << ns << " {\n\nconst kovaplan::AssetTable& " << function
    << "() noexcept { return kTable; }\n\n}  // namespace " << ns << "\n";
  return std::move(s).str();
}

int run(const Options& o) {
  if (!fs::is_directory(o.dist)) fail("the interface build output " + o.dist.string() + " is not a directory");

  std::map<std::string, fs::path> paths;  // sorted by key bytes
  for (const auto& item : fs::recursive_directory_iterator(o.dist)) {
    if (!item.is_regular_file()) continue;
    paths.emplace("/" + item.path().lexically_relative(o.dist).generic_string(), item.path());
  }
  if (!paths.contains("/index.html"))
    fail(o.dist.string() + " has no index.html, so the bundle would have no entry page");

  std::vector<File> files;
  std::vector<Value> values;
  std::unordered_map<std::string, std::size_t> value_of;
  for (const auto& [key, path] : paths) {
    warn_if_unreachable(key);
    std::string raw = read_file(path);
    auto [it, fresh] = value_of.try_emplace(raw, values.size());
    if (fresh) values.push_back(Value{std::move(raw), {}, 0, key});
    files.push_back(File{key, it->second});
  }
  compress_all(values, o.cache, o.identity);
  if (!o.cache.empty() && !o.identity) {
    std::set<std::string> used;
    for (const Value& v : values) used.insert(cache_name(v.raw));
    for (const auto& item : fs::directory_iterator(o.cache))
      if (item.is_regular_file() && !used.contains(item.path().filename().string())) fs::remove(item.path());
  }

  std::string blob;
  for (Value& v : values) {
    v.offset = blob.size();
    blob += v.stored;
    // An empty file's value gets a byte of its own, so that no two distinct
    // values start at the same address.
    if (v.stored.empty()) blob += '\0';
  }
  const PerfectHash ph = place(files);

  std::string symbol;
  for (std::size_t i = 0; i < o.function.size(); ++i) {
    if (o.function.compare(i, 2, "::") == 0) {
      symbol += '_';
      ++i;
    } else {
      symbol += o.function[i];
    }
  }
  symbol += "_blob";

  if (!o.blob.empty()) write_file(o.blob, blob);
  write_file(o.cpp, generate_cpp(o, files, values, ph, symbol, blob.size()));

  // The size report of the build.
  std::size_t all_bytes = 0, distinct_bytes = 0;
  std::printf("Asset bundle from %s\n%12s %12s  %s\n", o.dist.string().c_str(), "stored", "size", "key");
  for (const File& f : files) {
    const Value& v = values[f.value];
    all_bytes += v.raw.size();
    std::printf("%12s %12s  %s", thousands(v.stored.size()).c_str(), thousands(v.raw.size()).c_str(), f.key.c_str());
    if (v.first_key != f.key) std::printf("  (same stored bytes as %s)", v.first_key.c_str());
    std::printf("\n");
  }
  for (const Value& v : values) distinct_bytes += v.raw.size();
  std::printf("%zu entries, %zu stored values: %s bytes stored for %s bytes of distinct files (%s in all entries)\n",
              files.size(), values.size(), thousands(blob.size()).c_str(), thousands(distinct_bytes).c_str(),
              thousands(all_bytes).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(parse_options(argc, argv));
  } catch (const std::exception& e) {
    std::cerr << "kovaplan_bundle_tool: error: " << e.what() << "\n";
    return 1;
  }
}
