/*
 * Counts every dropped message: the first twenty lines are written whole, then only the total, at
 * 100 and each tenfold after.
 */
#include "bridge/drop_log.h"

namespace kovaplan {

void DropLog::dropped(std::string_view line) {
  ++total_;
  if (total_ <= kDropLinesWritten) {
    out_ << line << std::endl;
    if (total_ == kDropLinesWritten) out_ << "bridge: further dropped messages are counted, not listed" << std::endl;
    return;
  }
  if (total_ == next_count_) {
    out_ << "bridge: " << total_ << " messages dropped so far" << std::endl;
    next_count_ *= 10;
  }
}

}  // namespace kovaplan
