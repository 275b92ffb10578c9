// libFuzzer target: any text a page can post to the host. Besides not
// crashing, a text from a remote page or from the channel every frame shares
// must never become a request that runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "bridge/protocol.h"

namespace {
constexpr std::string_view kKey = "0123456789abcdefghij";
constexpr std::string_view kOrigin = "kovaplan://localhost";

void exercise(const kovaplan::IncomingMessage& message) {
  if (auto* request = std::get_if<kovaplan::BridgeRequest>(&message)) {
    auto command = kovaplan::read_window_command(*request);
    if (auto* error = std::get_if<std::string>(&command)) {
      volatile auto n = kovaplan::reply_script(request->error, *error).size();
      (void)n;
    }
  } else if (auto* refused = std::get_if<kovaplan::RefusedRequest>(&message)) {
    volatile auto n = kovaplan::reply_script(refused->error, refused->reason).size();
    (void)n;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kovaplan::MessageSource;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  exercise(kovaplan::read_message(text, MessageSource::kTopPageBridge, kKey, "kovaplan://localhost/", kOrigin));

  const auto remote = kovaplan::read_message(text, MessageSource::kTopPageBridge, kKey, "https://example.com/", kOrigin);
  if (std::holds_alternative<kovaplan::BridgeRequest>(remote)) std::abort();
  exercise(remote);

  for (std::string_view page : {"kovaplan://localhost/", "https://example.com/"}) {
    const auto framed = kovaplan::read_message(text, MessageSource::kAnyFrame, kKey, page, kOrigin);
    if (std::holds_alternative<kovaplan::BridgeRequest>(framed) ||
        std::holds_alternative<kovaplan::RefusedRequest>(framed)) {
      std::abort();
    }
  }
  return 0;
}
