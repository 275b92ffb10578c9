// libFuzzer target: any text a page can post to the host.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "bridge/protocol.h"

namespace {
constexpr std::string_view kKey = "0123456789abcdefghij";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view page : {"kovaplan://localhost/", "https://example.com/"}) {
    auto message = kovaplan::read_message(text, kKey, page, "kovaplan://localhost");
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
  return 0;
}
