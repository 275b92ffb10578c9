// Serving through the request handler beside a bare Brotli decode of the same
// stored bytes, for the interface script and for a route that falls back to
// the entry page. Prints the handler's overhead over the bare decode.

#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <algorithm>
#include <cstdio>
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

constexpr const char* kRoute = "kovaplan://localhost/database/PV";

// The fallback line goes nowhere, so the figures are not those of a terminal.
std::ostream& null_log() {
  static std::ostream stream(nullptr);
  return stream;
}

void handler(benchmark::State& state, std::string url, std::size_t size) {
  for (auto _ : state) {
    auto response = kovaplan::serve_asset(url, null_log());
    if (!response || response->body.size() != size) state.SkipWithError("unexpected response");
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The table's own decode, without the request around it: streaming through
// 4 KiB buffers into a string whose first capacity is the stored size.
void table_decode(benchmark::State& state, const kovaplan::AssetEntry* entry) {
  for (auto _ : state) {
    auto body = kovaplan::decompress(*entry);
    if (!body) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(body);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry->size));
}

// One-shot decode into a buffer of the known size: the least work possible.
void bare_decode(benchmark::State& state, const kovaplan::AssetEntry* entry) {
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[entry->size]);
    std::size_t out_size = entry->size;
    if (BrotliDecoderDecompress(entry->stored.size(), entry->stored.data(), &out_size, out.get()) !=
            BROTLI_DECODER_RESULT_SUCCESS ||
        out_size != entry->size)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry->size));
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Keeps the fastest repetition of each benchmark: on a shared machine the
// minimum CPU time is the figure least disturbed by other work.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && !run.error_occurred)
        nanoseconds_[run.run_name.function_name] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void print_overhead(const std::string& what, const std::string& handler, const std::string& bare,
                      std::size_t size) const {
    const auto h = nanoseconds_.find(handler), b = nanoseconds_.find(bare);
    if (h == nanoseconds_.end() || b == nanoseconds_.end()) return;
    const double handler_mbs = size / h->second;  // bytes per microsecond = MB/s
    const double bare_mbs = size / b->second;
    std::printf("%-44s %9zu bytes  %-10s %8.1f MB/s  bare decode %8.1f MB/s  overhead %+6.1f %%\n",
                what.c_str(), size, handler.substr(0, handler.find('/')).c_str(), handler_mbs, bare_mbs,
                (h->second / b->second - 1.0) * 100.0);
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  const kovaplan::AssetEntry& script = script_entry();
  const kovaplan::AssetEntry& page = entry_page();
  const std::string script_url = std::string(kovaplan::kBundleOrigin) + std::string(script.key);

  const auto add = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(15)->DisplayAggregatesOnly(true)->ComputeStatistics("min", minimum);
  };
  add(benchmark::RegisterBenchmark("handler/script", handler, script_url, script.size));
  add(benchmark::RegisterBenchmark("table_decode/script", table_decode, &script));
  add(benchmark::RegisterBenchmark("bare_decode/script", bare_decode, &script));
  add(benchmark::RegisterBenchmark("handler/fallback_route", handler, std::string(kRoute), page.size));
  add(benchmark::RegisterBenchmark("table_decode/entry_page", table_decode, &page));
  add(benchmark::RegisterBenchmark("bare_decode/entry_page", bare_decode, &page));

  // Repetitions of the four benchmarks run shuffled, so that a busy spell of
  // the machine does not fall on one side of a comparison only.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (std::none_of(args.begin(), args.end(), [](const char* a) {
        return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
      }))
    args.insert(args.begin() + 1, interleave.data());
  int arg_count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&arg_count, args.data());
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nHandler overhead over a bare Brotli decode, fastest of 15 repetitions in CPU time"
              " (target: at most 5 %%)\n");
  const std::string route = std::string(kRoute).substr(kovaplan::kBundleOrigin.size()) + " -> /index.html";
  reporter.print_overhead(std::string(script.key), "handler/script", "bare_decode/script", script.size);
  reporter.print_overhead(route, "handler/fallback_route", "bare_decode/entry_page", page.size);
  std::printf("of which the table's streaming decode alone:\n");
  reporter.print_overhead(std::string(script.key), "table_decode/script", "bare_decode/script", script.size);
  reporter.print_overhead("/index.html", "table_decode/entry_page", "bare_decode/entry_page", page.size);
  return 0;
}
