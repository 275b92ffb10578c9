/*
 * Checks read_message, which sorts a raw text message from the page into one of four results: an
 * edge notice, a dropped message with a fixed log line, a refused request carrying an error
 * callback id, or an accepted BridgeRequest. Size, nesting-depth and NUL checks come before the
 * key and the parse. The key must match exactly, and only the top-page bridge channel from the
 * interface origin may carry requests. Also checks read_window_command, which turns an accepted
 * Window request into one of five operations, reply_script, which builds the JavaScript answering
 * a callback, and is_same_origin.
 */
#include "bridge/protocol.h"

#include <gtest/gtest.h>

#include "bridge/message_limits.h"

namespace kovaplan {
namespace {

// Twenty characters, the length of a run key; the dropped-line checks search every line for this
// value and for its first ten characters.
constexpr std::string_view kKey = "0123456789abcdefghij";
constexpr std::string_view kOrigin = "kovaplan://localhost";
constexpr std::string_view kPage = "kovaplan://localhost/tools/atlas";
constexpr MessageSource kBridge = MessageSource::kTopPageBridge;

// Builds a correctly keyed Window manage request. Each entry of extra replaces the field of that
// name, and a null removes the field, except for "label", which is kept as a JSON null.
std::string request_text(const nlohmann::json& extra) {
  nlohmann::json r = {{"cmd", "hostApi"},
                      {"callback", 11},
                      {"error", 22},
                      {"__hostModule", "Window"},
                      {"message", {{"cmd", "manage"}, {"data", {{"label", "main"}, {"cmd", {{"type", "minimize"}}}}}}},
                      {"__HOST_INVOKE_KEY__", std::string(kKey)}};
  for (const auto& [k, v] : extra.items()) {
    if (v.is_null() && k != "label") r.erase(k);
    else r[k] = v;
  }
  return r.dump();
}

TEST(ReadMessage, EdgeNoticesAreRecognisedVerbatim) {
  EXPECT_EQ(std::get<EdgeNotice>(read_message("__WEBVIEW_LEFT_MOUSE_DOWN__", kBridge, kKey, kPage, kOrigin)),
            EdgeNotice::kLeftMouseDown);
  EXPECT_EQ(std::get<EdgeNotice>(read_message("__WEBVIEW_MOUSE_MOVE__", kBridge, kKey, kPage, kOrigin)), EdgeNotice::kMouseMove);
  // Near misses are ordinary (unreadable) messages, not notices.
  for (std::string_view text : {"__WEBVIEW_MOUSE_MOVE__ ", "__webview_mouse_move__", "\"__WEBVIEW_MOUSE_MOVE__\""}) {
    EXPECT_TRUE(std::holds_alternative<DroppedMessage>(read_message(text, kBridge, kKey, kPage, kOrigin))) << text;
  }
}

TEST(ReadMessage, DroppedMessagesTable) {
  // A missing key gives its own line, apart from a wrong one. Any key that is not the exact text
  // is wrong, including a number, a null, a prefix, or the key plus one character. Callback and
  // error ids must be non-negative whole numbers below 2^32: the text "11", −1, 2^32 and 1.5 are
  // all unreadable. So is a valid request followed by one stray character.
  const struct {
    const char* what;
    std::string text;
    std::string_view line;
  } cases[] = {
      {"empty text", "", kUnreadableLine},
      {"not JSON", "{cmd: hostApi", kUnreadableLine},
      {"JSON array", "[1,2,3]", kUnreadableLine},
      {"JSON string", "\"hostApi\"", kUnreadableLine},
      {"JSON null", "null", kUnreadableLine},
      {"trailing garbage", request_text({}) + "x", kUnreadableLine},
      {"no key", request_text({{"__HOST_INVOKE_KEY__", nullptr}}), kMissingKeyLine},
      {"wrong key", request_text({{"__HOST_INVOKE_KEY__", "0123456789abcdefghiX"}}), kWrongKeyLine},
      {"key prefix only", request_text({{"__HOST_INVOKE_KEY__", "0123456789"}}), kWrongKeyLine},
      {"key with extra", request_text({{"__HOST_INVOKE_KEY__", std::string(kKey) + "!"}}), kWrongKeyLine},
      {"empty key", request_text({{"__HOST_INVOKE_KEY__", ""}}), kWrongKeyLine},
      {"key as number", request_text({{"__HOST_INVOKE_KEY__", 12345}}), kWrongKeyLine},
      {"key as null", R"({"cmd":"hostApi","callback":1,"error":2,"__HOST_INVOKE_KEY__":null})", kWrongKeyLine},
      {"no callback", request_text({{"callback", nullptr}}), kUnreadableLine},
      {"no error id", request_text({{"error", nullptr}}), kUnreadableLine},
      {"callback as text", request_text({{"callback", "11"}}), kUnreadableLine},
      {"negative callback", request_text({{"callback", -1}}), kUnreadableLine},
      {"callback above 32 bits", request_text({{"callback", 4294967296ull}}), kUnreadableLine},
      {"fractional callback", request_text({{"callback", 1.5}}), kUnreadableLine},
      {"no cmd", request_text({{"cmd", nullptr}}), kUnreadableLine},
  };
  for (const auto& c : cases) {
    const auto result = read_message(c.text, kBridge, kKey, kPage, kOrigin);
    ASSERT_TRUE(std::holds_alternative<DroppedMessage>(result)) << c.what;
    const auto line = std::get<DroppedMessage>(result).line;
    EXPECT_EQ(line, c.line) << c.what;
    EXPECT_EQ(line.find(kKey), std::string_view::npos) << c.what;
    // No line echoes the key, not even its first ten characters.
    EXPECT_EQ(line.find("0123456789"), std::string_view::npos) << c.what << ": a line never shows a key";
  }
}

// Builds depth opening tokens followed by as many closing ones; for example, nested(2) is "[[]]".
std::string nested(std::size_t depth, const char* open = "[", const char* close = "]") {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(ReadMessage, BoundsAreCheckedBeforeTheKeyOrTheParse) {
  // A keyed request padded with this many spaces is too large whatever its key, showing that the
  // size is checked before the key.
  const std::string padding(kMaxMessageBytes, ' ');
  // The objects 100,000 levels deep take 600,000 bytes and are reported too large rather than too
  // deep, so size is checked before depth. Likewise, a NUL followed by 70,000 bytes is too large,
  // not a NUL. The 1000 unclosed brackets are too deep, so depth is counted without waiting for
  // closing brackets. The keyed request carrying nested(kMaxNestingDepth) is too deep because the
  // request object adds one more level.
  const struct {
    const char* what;
    std::string text;
    std::string_view line;
  } cases[] = {
      {"keyed request over the size limit", request_text({{"pad", padding}}), kTooLargeLine},
      {"keyless text over the size limit", std::string(kMaxMessageBytes + 1, '{'), kTooLargeLine},
      {"arrays one level too deep", nested(kMaxNestingDepth + 1), kTooDeepLine},
      {"objects 100,000 levels deep", nested(100000, "{\"a\":", "}"), kTooLargeLine},
      {"keyed request one level too deep",
       request_text({{"message", nlohmann::json::parse(nested(kMaxNestingDepth))}}), kTooDeepLine},
      {"deep but unterminated", std::string(1000, '['), kTooDeepLine},
      {"keyed request, a NUL, then 70,000 bytes", request_text({}) + std::string(1, '\0') + std::string(70000, 'x'),
       kTooLargeLine},
      {"keyed request followed by a NUL", request_text({}) + std::string(1, '\0'), kContainsNulLine},
      {"a NUL inside a string of a keyed request", R"({"cmd":"host)" + std::string(1, '\0') + R"(Api","callback":1,"error":2,"__HOST_INVOKE_KEY__":")" + std::string(kKey) + "\"}",
       kContainsNulLine},
  };
  for (const auto& c : cases) {
    const auto result = read_message(c.text, kBridge, kKey, kPage, kOrigin);
    ASSERT_TRUE(std::holds_alternative<DroppedMessage>(result)) << c.what;
    EXPECT_EQ(std::get<DroppedMessage>(result).line, c.line) << c.what;
  }
  // Just inside both limits the request is still read.
  const std::string fits = request_text({{"pad", std::string(kMaxMessageBytes - 400, 'x')},
                                         {"deep", nlohmann::json::parse(nested(kMaxNestingDepth - 1))}});
  // Stops here if the other fields outgrow the 400 spare bytes, so the next check really tests a
  // request within the limit.
  ASSERT_LE(fits.size(), kMaxMessageBytes);
  EXPECT_TRUE(std::holds_alternative<BridgeRequest>(read_message(fits, kBridge, kKey, kPage, kOrigin)));
}

TEST(CheckMessageLimits, BracketsInsideStringsDoNotCount) {
  // The 100 brackets sit inside a string value, so they add no depth.
  EXPECT_EQ(check_message_limits("{\"a\":\"" + std::string(100, '[') + "\"}"), LimitCheck::kWithin);
  // An escaped quote right after the opening quote leaves the string open, so the brackets are
  // still text.
  EXPECT_EQ(check_message_limits("[\"\\\"" + std::string(100, '[') + "\"]"), LimitCheck::kWithin);
  // An escaped quote does not end the string; the brackets after it are still in it.
  EXPECT_EQ(check_message_limits("[\"\\\"]" + std::string(100, '[') + "\"]"), LimitCheck::kWithin);
  // Here the backslash is itself escaped, so the next quote closes the string and the 100 brackets
  // count, exceeding the depth limit.
  EXPECT_EQ(check_message_limits("[\"\\\\\"" + std::string(100, '[')), LimitCheck::kTooDeep);
  // Exactly kMaxNestingDepth levels and exactly kMaxMessageBytes bytes are both still within the
  // limits.
  EXPECT_EQ(check_message_limits(nested(kMaxNestingDepth)), LimitCheck::kWithin);
  EXPECT_EQ(check_message_limits(std::string(kMaxMessageBytes, ' ')), LimitCheck::kWithin);
}

TEST(ReadMessage, TheSharedChannelCarriesOnlyEdgeNotices) {
  // From kAnyFrame only the two exact edge notices pass, and the page URL does not change that.
  constexpr auto any = MessageSource::kAnyFrame;
  EXPECT_EQ(std::get<EdgeNotice>(read_message("__WEBVIEW_MOUSE_MOVE__", any, kKey, kPage, kOrigin)),
            EdgeNotice::kMouseMove);
  EXPECT_EQ(std::get<EdgeNotice>(read_message("__WEBVIEW_LEFT_MOUSE_DOWN__", any, kKey, kPage, kOrigin)),
            EdgeNotice::kLeftMouseDown);
  // A correctly keyed request from any frame's shared channel is still dropped.
  for (std::string_view page : {kPage, std::string_view("https://example.com/")}) {
    const auto result = read_message(request_text({}), any, kKey, page, kOrigin);
    ASSERT_TRUE(std::holds_alternative<DroppedMessage>(result)) << page;
    EXPECT_EQ(std::get<DroppedMessage>(result).line, kNotFromBridgeLine);
  }
}

TEST(ReadMessage, RemotePagesGetAnErrorReply) {
  // A correct key from a page outside the interface origin is answered rather than dropped. The
  // result holds the request's error id (22 from request_text) and a reason saying it is not
  // allowed, without the key. Lookalike hosts, loopback http, a local file, about:blank and an
  // empty page URL all count as remote.
  const char* remote[] = {
      "https://example.com/",
      "http://127.0.0.1:47813/report/",
      "kovaplan://localhost.example.com/",
      "kovaplan://localhostx/",
      "kovaplan://evil/",
      "file:///etc/passwd",
      "about:blank",
      "",
  };
  for (const char* page : remote) {
    const auto result = read_message(request_text({}), kBridge, kKey, page, kOrigin);
    ASSERT_TRUE(std::holds_alternative<RefusedRequest>(result)) << page;
    const auto& refused = std::get<RefusedRequest>(result);
    EXPECT_EQ(refused.error, 22u) << page;
    EXPECT_NE(refused.reason.find("not allowed"), std::string::npos) << page;
    EXPECT_EQ(refused.reason.find(kKey), std::string::npos) << page;
  }
}

TEST(ReadMessage, BundlePagesAreAccepted) {
  // The interface origin matches with or without a path, query or fragment.
  for (const char* page : {"kovaplan://localhost", "kovaplan://localhost/", "kovaplan://localhost/database/PV",
                           "kovaplan://localhost?x=1", "kovaplan://localhost#top"}) {
    const auto result = read_message(request_text({}), kBridge, kKey, page, kOrigin);
    ASSERT_TRUE(std::holds_alternative<BridgeRequest>(result)) << page;
    const auto& r = std::get<BridgeRequest>(result);
    EXPECT_EQ(r.cmd, "hostApi");
    EXPECT_EQ(r.callback, 11u);
    EXPECT_EQ(r.error, 22u);
    // The "__hostModule" field arrives as module, and message keeps the inner JSON object.
    EXPECT_EQ(r.module, "Window");
    EXPECT_EQ(r.message["cmd"], "manage");
  }
}

TEST(ReadMessage, LargestCallbackIdsFit) {
  // 4294967295 is 2^32 − 1, the largest id that fits, and 0 is also accepted as an id.
  const auto result = read_message(request_text({{"callback", 4294967295ull}, {"error", 0}}), kBridge, kKey, kPage, kOrigin);
  ASSERT_TRUE(std::holds_alternative<BridgeRequest>(result));
  EXPECT_EQ(std::get<BridgeRequest>(result).callback, 4294967295u);
  EXPECT_EQ(std::get<BridgeRequest>(result).error, 0u);
}

// Builds a BridgeRequest directly, skipping read_message, so read_window_command can be fed any
// module, manage name or data.
BridgeRequest window_request(nlohmann::json data, std::string module = "Window", std::string manage = "manage") {
  BridgeRequest r;
  r.cmd = "hostApi";
  r.callback = 1;
  r.error = 2;
  r.module = std::move(module);
  r.message = {{"cmd", manage}, {"data", std::move(data)}};
  return r;
}

TEST(ReadWindowCommand, TheFiveOperations) {
  const struct {
    const char* type;
    WindowOperation op;
  } cases[] = {{"minimize", WindowOperation::kMinimize},
               {"toggleMaximize", WindowOperation::kToggleMaximize},
               {"close", WindowOperation::kClose},
               {"startDragging", WindowOperation::kStartDragging},
               {"__toggleMaximize", WindowOperation::kDragToggleMaximize}};
  for (const auto& c : cases) {
    const auto with_label = read_window_command(window_request({{"label", "main"}, {"cmd", {{"type", c.type}}}}));
    ASSERT_TRUE(std::holds_alternative<WindowCommand>(with_label)) << c.type;
    EXPECT_EQ(std::get<WindowCommand>(with_label).operation, c.op);
    EXPECT_EQ(std::get<WindowCommand>(with_label).label, "main");
    // Without a label in data, the command carries no label rather than a default one.
    const auto without = read_window_command(window_request({{"cmd", {{"type", c.type}}}}));
    ASSERT_TRUE(std::holds_alternative<WindowCommand>(without)) << c.type;
    EXPECT_EQ(std::get<WindowCommand>(without).label, std::nullopt);
  }
}

TEST(ReadWindowCommand, ErrorsTable) {
  const struct {
    const char* what;
    BridgeRequest request;
    const char* mentions;
  } cases[] = {
      {"unknown operation", window_request({{"cmd", {{"type", "explode"}}}}), "explode"},
      {"operation case differs", window_request({{"cmd", {{"type", "Minimize"}}}}), "Minimize"},
      {"no operation", window_request({{"cmd", nlohmann::json::object()}}), "no operation"},
      {"operation not an object", window_request({{"cmd", "minimize"}}), "no operation"},
      {"label not text", window_request({{"label", 7}, {"cmd", {{"type", "close"}}}}), "label"},
      {"other module", window_request({{"cmd", {{"type", "close"}}}}, "Shell"), "Shell"},
      {"other request", window_request({{"cmd", {{"type", "close"}}}}, "Window", "create"), "manage"},
      {"no data", [] { auto r = window_request({}); r.message.erase("data"); return r; }(), "data"},
  };
  for (const auto& c : cases) {
    const auto result = read_window_command(c.request);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.what;
    EXPECT_NE(std::get<std::string>(result).find(c.mentions), std::string::npos)
        << c.what << ": " << std::get<std::string>(result);
  }
  auto other_cmd = window_request({{"cmd", {{"type", "close"}}}});
  // A command other than hostApi is rejected even when the rest is a valid Window request.
  other_cmd.cmd = "plugin:fs|read";
  EXPECT_TRUE(std::holds_alternative<std::string>(read_window_command(other_cmd)));
}

TEST(ReplyScript, CallsTheNamedCallbackWithTheValue) {
  // The id 3735928559 is above 2^31 − 1, so this checks that the callback name is written from the
  // full unsigned value; a null value is passed as JavaScript null.
  const std::string script = reply_script(3735928559u, nullptr);
  EXPECT_NE(script.find("window[\"_3735928559\"]"), std::string::npos) << script;
  EXPECT_NE(script.find("f(null)"), std::string::npos) << script;
}

TEST(ReplyScript, WarnsWhenTheCallbackIsGone) {
  // When the named callback is gone, the script warns with the id instead of calling it.
  const std::string script = reply_script(42, nullptr);
  EXPECT_NE(script.find("console.warn("), std::string::npos);
  EXPECT_NE(script.find("callback id 42 "), std::string::npos) << script;
  EXPECT_NE(script.find("reloaded while the host is still carrying out an asynchronous operation"), std::string::npos);
}

TEST(ReplyScript, TextValuesCannotBreakOutOfTheCall) {
  // The value mixes a quote and parentheses, a newline, U+2028, a closing script tag and a
  // backslash.
  const std::string nasty = "\");alert(1);(\"\n\u2028</script>\\";
  const std::string script = reply_script(7, nasty);
  // The argument is cut out between "{f(" and ");}else", that is, between the call and the branch
  // that follows it in the script.
  const auto start = script.find("{f(") + 3;
  const auto end = script.find(");}else");
  const auto argument = script.substr(start, end - start);
  EXPECT_EQ(nlohmann::json::parse(argument), nasty);
  // Every byte of the argument is ASCII and none is a newline, so U+2028 and the newline must
  // appear as escapes.
  for (char c : argument) EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80 && c != '\n') << "raw character in " << argument;
}

TEST(IsSameOrigin, ExactOriginOnly) {
  // A port, user-info or an upper-case scheme each make the origin differ.
  EXPECT_TRUE(is_same_origin("kovaplan://localhost/", kOrigin));
  EXPECT_FALSE(is_same_origin("kovaplan://localhost:8080/", kOrigin));
  EXPECT_FALSE(is_same_origin("kovaplan://localhost@evil/", kOrigin));
  EXPECT_FALSE(is_same_origin("KOVAPLAN://localhost/", kOrigin));
}

}  // namespace
}  // namespace kovaplan
