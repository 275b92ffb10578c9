#pragma once
// Lines for dropped messages, bounded: a page that floods the channel must
// not flood standard error too.

#include <cstdint>
#include <ostream>
#include <string_view>

namespace kovaplan {

inline constexpr std::uint64_t kDropLinesWritten = 20;

class DropLog {
 public:
  explicit DropLog(std::ostream& out) : out_(out) {}

  // Writes the first kDropLinesWritten lines as they are; after that only a
  // count, when the total reaches 100, 1000, 10000 and so on.
  void dropped(std::string_view line);

 private:
  std::ostream& out_;
  std::uint64_t total_ = 0;
  std::uint64_t next_count_ = 100;
};

}  // namespace kovaplan
