/*
 * Checks the script injected into the page: page_bridge_script embeds the run key and the window
 * metadata from app_context, and the tests require every template placeholder to be filled in.
 */
#include "bridge/page_bridge.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bridge/run_key.h"

namespace kovaplan {
namespace {

// Counts occurrences, overlapping ones included, since each search restarts one character after
// the previous match.
std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

TEST(PageBridgeScript, CarriesTheKeyOnceAsAStringConstant) {
  const std::string key = make_run_key();
  const std::string script = page_bridge_script(key, app_context());
  EXPECT_EQ(count(script, key), 1u);
  // The key must appear exactly as a JSON-encoded string literal assigned to KEY, so it is quoted
  // and escaped as JSON.
  EXPECT_NE(script.find("var KEY = " + nlohmann::json(key).dump() + ";"), std::string::npos);
  for (std::string_view placeholder : {"@KEY@", "@CHANNEL@", "@WINDOWS@", "@CURRENT@"}) {
    EXPECT_EQ(script.find(placeholder), std::string::npos) << placeholder;
  }
}

TEST(PageBridgeScript, MetadataNamesTheMainWindow) {
  const std::string script = page_bridge_script("k", app_context());
  EXPECT_NE(script.find(R"(freeze([{"label":"main"}].map)"), std::string::npos);
  EXPECT_NE(script.find(R"(__currentWindow: freeze({"label":"main"}))"), std::string::npos);
}

}  // namespace
}  // namespace kovaplan
