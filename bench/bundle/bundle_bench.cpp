// Serving through the request handler beside a bare Brotli decode of the same
// stored bytes, for the interface script and for a route that falls back to
// the entry page.
//
// Each benchmark times the two sides in alternation within one loop, so both
// see the same heap, caches and spells of machine load; timing them as
// separate benchmarks let the heap state left by the previous one move a
// microsecond-long decode by a third. The overhead is the ratio of the two
// medians. Everything runs twice: with the allocator as a process starts,
// where large buffers may come as fresh pages from the kernel, and with a heap
// that keeps freed memory, where the figures are decoding and handling alone.

#include <benchmark/benchmark.h>
#include <brotli/decode.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bundle/asset_request.h"
#include "bundle/asset_table.h"

namespace {

// The largest script under /assets/: the interface script.
const kovaplan::AssetEntry& script_entry() {
  const kovaplan::AssetEntry* best = nullptr;
  for (const kovaplan::AssetEntry& entry : kovaplan::bundled_assets().slots)
    if (entry.key.starts_with("/assets/") && entry.key.ends_with(".js") && (!best || entry.size > best->size))
      best = &entry;
  if (!best) {
    std::fprintf(stderr, "the bundle has no script under /assets/\n");
    std::exit(1);
  }
  return *best;
}

const kovaplan::AssetEntry& entry_page() { return *kovaplan::bundled_assets().find("/index.html"); }

constexpr std::string_view kRoute = "kovaplan://localhost/database/PV";

// The fallback line goes nowhere, so the figures are not those of a terminal.
std::ostream& null_log() {
  static std::ostream stream(nullptr);
  return stream;
}

// Minor page faults so far: a fault costs from under a microsecond on bare
// metal to over ten in a nested virtual machine.
double page_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt);
}

using Work = std::function<bool()>;

Work handler(std::string url, std::size_t size) {
  return [url = std::move(url), size] {
    auto response = kovaplan::serve_asset(url, null_log());
    benchmark::DoNotOptimize(response);
    return response && response->body.size() == size;
  };
}

// The table's own decode, without the request around it: streaming through
// 4 KiB buffers into a string whose first capacity is the stored size.
Work table_decode(const kovaplan::AssetEntry& entry) {
  return [&entry] {
    auto body = kovaplan::decompress(entry);
    benchmark::DoNotOptimize(body);
    return body.has_value();
  };
}

// One-shot decode into a buffer of the known size: the least work possible.
Work bare_decode(const kovaplan::AssetEntry& entry) {
  return [&entry] {
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[entry.size]);
    std::size_t out_size = entry.size;
    const bool ok = BrotliDecoderDecompress(entry.stored.size(), entry.stored.data(), &out_size, out.get()) ==
                        BROTLI_DECODER_RESULT_SUCCESS &&
                    out_size == entry.size;
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
    return ok;
  };
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Side {
  Work work;
  std::vector<double> seconds;
  double faults = 0;
};

// Times `batch` calls of one side; the sides take turns going first.
bool sample(Side& side, int batch) {
  const double faults = page_faults();
  const auto start = std::chrono::steady_clock::now();
  bool ok = true;
  for (int i = 0; i < batch; ++i) ok = side.work() && ok;
  side.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / batch);
  side.faults += (page_faults() - faults) / batch;
  return ok;
}

void paired(benchmark::State& state, Work measured, Work bare, std::size_t size, int batch) {
  Side a{std::move(measured), {}}, b{std::move(bare), {}};
  bool first = true;
  for (auto _ : state) {
    const bool ok = first ? sample(a, batch) && sample(b, batch) : sample(b, batch) && sample(a, batch);
    if (!ok) {
      state.SkipWithError("unexpected response");
      break;
    }
    first = !first;
  }
  if (a.seconds.empty()) return;
  const double ta = median(a.seconds), tb = median(b.seconds);
  const double n = static_cast<double>(a.seconds.size());
  state.counters["MB/s"] = size / ta / 1e6;
  state.counters["bare_MB/s"] = size / tb / 1e6;
  state.counters["faults"] = a.faults / n;
  state.counters["bare_faults"] = b.faults / n;
  state.counters["overhead_%"] = (ta / tb - 1.0) * 100.0;
}

struct Row {
  std::string label;
  std::size_t size;
};

// Keeps the counters of each benchmark's median repetition.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
        counters_[run.run_name.function_name] = run.counters;
    ConsoleReporter::ReportRuns(runs);
  }
  void print(const std::string& name, const Row& row) const {
    const auto found = counters_.find(name);
    if (found == counters_.end()) return;
    const auto& c = found->second;
    const auto value = [&](const char* key) {
      const auto it = c.find(key);
      return it == c.end() ? 0.0 : it->second.value;
    };
    std::printf("  %-44s %7zu bytes  %-12s %7.1f MB/s (%4.0f faults)  bare decode %7.1f MB/s (%4.0f faults)  overhead %+5.1f %%\n",
                row.label.c_str(), row.size, name.substr(0, name.find('/')).c_str(), value("MB/s"), value("faults"),
                value("bare_MB/s"), value("bare_faults"), value("overhead_%"));
  }

 private:
  std::map<std::string, benchmark::UserCounters> counters_;
};

}  // namespace

int main(int argc, char** argv) {
  const kovaplan::AssetEntry& script = script_entry();
  const kovaplan::AssetEntry& page = entry_page();
  const std::string script_url = std::string(kovaplan::kBundleOrigin) + std::string(script.key);

  // Batches of small-page calls long enough for the clock.
  constexpr int kSmallBatch = 32;
  const auto add = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.5);
  };
  add(benchmark::RegisterBenchmark("handler/script", paired, handler(script_url, script.size), bare_decode(script),
                                   script.size, 1));
  add(benchmark::RegisterBenchmark("handler/fallback_route", paired, handler(std::string(kRoute), page.size),
                                   bare_decode(page), page.size, kSmallBatch));
  add(benchmark::RegisterBenchmark("table_decode/script", paired, table_decode(script), bare_decode(script),
                                   script.size, 1));
  add(benchmark::RegisterBenchmark("table_decode/entry_page", paired, table_decode(page), bare_decode(page), page.size,
                                   kSmallBatch));
  benchmark::Initialize(&argc, argv);

  Collector fresh;
  benchmark::RunSpecifiedBenchmarks(&fresh);
  // The same runs with freed memory kept in the heap for reuse, as in a
  // process that has been serving for a while.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  Collector steady;
  benchmark::RunSpecifiedBenchmarks(&steady);
  benchmark::Shutdown();

  const Row script_row{std::string(script.key), script.size};
  const Row route_row{std::string(kRoute.substr(kovaplan::kBundleOrigin.size())) + " -> /index.html", page.size};
  const Row page_row{"/index.html", page.size};
  std::printf("\nHandler overhead over a bare Brotli decode of the same bytes: medians of alternating calls,"
              " median of 5 repetitions, page faults per request (target: at most 5 %%)\n");
  for (const auto* pass : {&fresh, &steady}) {
    std::printf("\n%s\n", pass == &fresh ? "Allocator as the process starts (large buffers may be fresh pages):"
                                        : "Heap keeping freed memory (decoding and handling alone):");
    pass->print("handler/script", script_row);
    pass->print("handler/fallback_route", route_row);
    std::printf("  of which the table's streaming decode alone:\n");
    pass->print("table_decode/script", script_row);
    pass->print("table_decode/entry_page", page_row);
  }
  return 0;
}
