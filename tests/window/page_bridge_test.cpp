#include "bridge/page_bridge.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bridge/run_key.h"

namespace kovaplan {
namespace {

std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

TEST(PageBridgeScript, CarriesTheKeyOnceAsAStringConstant) {
  const std::string key = make_run_key();
  const std::string script = page_bridge_script(key, app_context());
  EXPECT_EQ(count(script, key), 1u);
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

TEST(EdgeListenerScript, PostsTheTwoFixedTexts) {
  const std::string script = edge_listener_script();
  EXPECT_NE(script.find("event.buttons === 1) send(\"__WEBVIEW_LEFT_MOUSE_DOWN__\")"), std::string::npos);
  EXPECT_NE(script.find("send(\"__WEBVIEW_MOUSE_MOVE__\")"), std::string::npos);
  EXPECT_EQ(script.find("window.top"), std::string::npos) << "the listeners run in every frame";
}

}  // namespace
}  // namespace kovaplan
