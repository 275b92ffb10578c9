/*
 * Drives BridgeHost with a fake engine that records each window call and each reply script as
 * text, and holds dispatched effects until the test runs them. Messages enter through on_message
 * along with their source. Requests from the bundle page become work whose effects come back
 * through the engine's dispatch queue, and run_dispatched plays the part of the main loop. The
 * tests check that effects and their replies keep posting order, and that failed, refused, remote
 * and dropped messages each answer or log as expected. They also check that edge presses start a
 * resize and that drags in the edge band are ignored.
 */
#include "bridge/bridge_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sstream>
#include <vector>

namespace kovaplan {
namespace {

// The invoke key the bridge is built with. request() embeds the same value, so requests pass the
// key check.
constexpr std::string_view kKey = "0123456789abcdefghij";

// Records what the bridge asks of the window; dispatched effects wait in a
// queue until the test runs them, as the main loop would.
class FakeEngine final : public Engine {
 public:
  std::vector<std::string> calls;
  ScreenPoint pointer{400, 300};
  std::optional<ScreenPoint> press;  // none seen: where the pointer is
  ScreenRect rect{0, 0, 800, 600};
  bool maximized = false;
  bool button_down = true;
  std::string url = "kovaplan://localhost/";
  // The number of upcoming dispatches that should throw. fetch_sub returns the old value, so with
  // 1 only the first dispatch throws; the counter then goes negative and never throws again.
  std::atomic<int> failing_dispatches{0};

  // Runs `n` dispatched effects in their order, waiting for the workers.
  void run_dispatched(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        // An ASSERT failure here returns only from this helper. The calling test then goes on and
        // fails on its own counts.
        ASSERT_TRUE(ready_.wait_for(lock, std::chrono::seconds(10), [&] { return !queue_.empty(); }))
            << "effect " << i << " of " << n << " never came";
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      // The task runs after the lock is released, so a task that dispatches again can take the
      // mutex.
      task();
    }
  }

  // Waits until `order.size()` effects are queued, then runs them in that
  // order of arrival, whatever order the workers finished in.
  void run_dispatched_in(const std::vector<std::size_t>& order) {
    std::deque<std::function<void()>> arrived;
    {
      std::unique_lock lock(mutex_);
      ASSERT_TRUE(ready_.wait_for(lock, std::chrono::seconds(10), [&] { return queue_.size() >= order.size(); }));
      // Takes every queued task at once, so arrived[i] is the i-th task to be dispatched.
      arrived.swap(queue_);
    }
    // With {1, 0}, the second task to arrive is run before the first.
    for (std::size_t i : order) arrived[i]();
  }

 private:
  void do_minimize() override { calls.push_back("minimize"); }
  void do_set_maximized(bool m) override {
    calls.push_back(m ? "maximize" : "restore");
    maximized = m;
  }
  bool do_is_maximized() const override { return maximized; }
  void do_close() override { calls.push_back("close"); }
  void do_start_dragging() override { calls.push_back("drag"); }
  void do_start_resize(ResizeEdge edge) override { calls.push_back("resize " + std::string(edge_name(edge))); }
  void do_show_resize_cursor(std::optional<ResizeEdge> edge) override {
    calls.push_back("cursor " + (edge ? std::string(edge_name(*edge)) : std::string("none")));
  }
  ScreenPoint do_pointer_position() const override { return pointer; }
  // When no press was recorded, the press is taken to be where the pointer is.
  ScreenPoint do_press_position() const override { return press.value_or(pointer); }
  ScreenRect do_window_rect() const override { return rect; }
  double do_dpi() const override { return 96.0; }
  void do_eval_script(const std::string& script) override { calls.push_back("eval " + script); }
  std::string do_page_url() const override { return url; }
  void do_set_message_handler(MessageHandler) override {}
  int do_run() override { return 0; }
  void do_dispatch(std::function<void()> task) override {
    // The throw happens before queuing, so a failed dispatch leaves no task behind and wakes no
    // waiter.
    if (failing_dispatches.fetch_sub(1) > 0) throw std::runtime_error("no room for the effect");
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
    }
    ready_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
};

// Builds a host-API envelope for the Window module's manage command with the given type. callback
// and error are the ids of the page's success and failure functions, which replies_to later looks
// for.
std::string request(const std::string& type, int callback = 1, int error = 2) {
  return nlohmann::json{{"cmd", "hostApi"},
                        {"callback", callback},
                        {"error", error},
                        {"__hostModule", "Window"},
                        {"message", {{"cmd", "manage"}, {"data", {{"cmd", {{"type", type}}}}}}},
                        {"__HOST_INVOKE_KEY__", std::string(kKey)}}
      .dump();
}

// A reply is an eval whose script names window["_<id>"]. For example, id 12 matches a script
// containing window["_12"].
bool replies_to(const std::string& call, int id) {
  return call.starts_with("eval ") && call.find("window[\"_" + std::to_string(id) + "\"]") != std::string::npos;
}

// engine and log are declared before bridge, so both exist when bridge's constructor receives
// them, and both outlive it.
struct Fixture {
  explicit Fixture(const AppContext& context = app_context()) : bridge(context, std::string(kKey), engine, log) {}
  FakeEngine engine;
  std::ostringstream log;
  BridgeHost bridge;
};

TEST(BridgeHost, EffectsRunInPostingOrderEachFollowedByItsReply) {
  Fixture f;
  // The first toggleMaximize maximizes and the second restores. The __toggleMaximize type then
  // maximizes again, as calls 2, 4 and 6 show.
  const char* types[] = {"minimize", "toggleMaximize", "toggleMaximize", "__toggleMaximize"};
  int id = 10;
  for (const char* type : types) f.bridge.on_message(request(type, id += 2, id + 1), MessageSource::kTopPageBridge);
  f.engine.run_dispatched(4);
  // Eight calls: four effects, each followed by its reply.
  ASSERT_EQ(f.engine.calls.size(), 8u);
  EXPECT_EQ(f.engine.calls[0], "minimize");
  EXPECT_TRUE(replies_to(f.engine.calls[1], 12));
  EXPECT_EQ(f.engine.calls[2], "maximize");
  EXPECT_TRUE(replies_to(f.engine.calls[3], 14));
  EXPECT_EQ(f.engine.calls[4], "restore");
  EXPECT_TRUE(replies_to(f.engine.calls[5], 16));
  EXPECT_EQ(f.engine.calls[6], "maximize");
  EXPECT_TRUE(replies_to(f.engine.calls[7], 18));
  // The success reply for minimize passes null to its callback.
  EXPECT_NE(f.engine.calls[1].find("f(null)"), std::string::npos);
}

// The workers may finish in either order; both orders are played here, so
// effects that were not put back in posting order fail every run.
TEST(BridgeHost, EffectsKeepPostingOrderWhicheverTaskFinishesFirst) {
  for (const auto& order : {std::vector<std::size_t>{0, 1}, std::vector<std::size_t>{1, 0}}) {
    // Each order gets a fresh Fixture, so the queue and the maximized state start clean.
    Fixture f;
    f.bridge.on_message(request("minimize", 12, 13), MessageSource::kTopPageBridge);
    f.bridge.on_message(request("toggleMaximize", 14, 15), MessageSource::kTopPageBridge);
    f.engine.run_dispatched_in(order);
    ASSERT_EQ(f.engine.calls.size(), 4u) << "order " << order[0] << order[1];
    EXPECT_EQ(f.engine.calls[0], "minimize") << "order " << order[0] << order[1];
    EXPECT_TRUE(replies_to(f.engine.calls[1], 12));
    EXPECT_EQ(f.engine.calls[2], "maximize") << "order " << order[0] << order[1];
    EXPECT_TRUE(replies_to(f.engine.calls[3], 14));
  }
}

// A task that throws on the pool answers its request on the error callback
// and holds up none of the later ones.
TEST(BridgeHost, ATaskThatFailsRepliesOnTheErrorCallback) {
  Fixture f;
  // Only the first dispatch throws, so minimize never takes effect and its request is answered on
  // error id 22.
  f.engine.failing_dispatches = 1;
  // One request at a time: with both on the pool, either worker could meet the failing dispatch.
  f.bridge.on_message(request("minimize", 21, 22), MessageSource::kTopPageBridge);
  f.engine.run_dispatched(1);
  f.bridge.on_message(request("toggleMaximize", 23, 24), MessageSource::kTopPageBridge);
  f.engine.run_dispatched(1);
  // Three calls: the error reply for minimize, then the maximize effect and its success reply.
  ASSERT_EQ(f.engine.calls.size(), 3u);
  EXPECT_TRUE(replies_to(f.engine.calls[0], 22)) << f.engine.calls[0];
  EXPECT_NE(f.engine.calls[0].find("The host could not carry out the request"), std::string::npos);
  EXPECT_EQ(f.engine.calls[1], "maximize");
  EXPECT_TRUE(replies_to(f.engine.calls[2], 23));
  EXPECT_EQ(f.log.str(), "bridge: a request failed on the worker pool: no room for the effect\n");
}

TEST(BridgeHost, CloseSendsNoReply) {
  Fixture f;
  // After close, no reply script is evaluated.
  f.bridge.on_message(request("close", 5, 6), MessageSource::kTopPageBridge);
  f.engine.run_dispatched(1);
  EXPECT_EQ(f.engine.calls, std::vector<std::string>{"close"});
}

TEST(BridgeHost, RefusedAndFailedRequestsAnswerOnTheErrorCallback) {
  Fixture f;
  // An unknown type still goes through dispatch and is answered on error id 8, with a message that
  // names the type.
  f.bridge.on_message(request("explode", 7, 8), MessageSource::kTopPageBridge);
  f.engine.run_dispatched(1);
  ASSERT_EQ(f.engine.calls.size(), 1u);
  EXPECT_TRUE(replies_to(f.engine.calls[0], 8)) << f.engine.calls[0];
  EXPECT_NE(f.engine.calls[0].find("explode"), std::string::npos);

  // A remote top page is answered at once, on the main thread, without a task.
  f.engine.calls.clear();
  f.engine.url = "https://example.com/";
  // close is not carried out. Only the error reply on id 4 appears, and it comes without
  // run_dispatched.
  f.bridge.on_message(request("close", 3, 4), MessageSource::kTopPageBridge);
  ASSERT_EQ(f.engine.calls.size(), 1u);
  EXPECT_TRUE(replies_to(f.engine.calls[0], 4)) << f.engine.calls[0];
}

TEST(BridgeHost, RemotePagesAreRefusedUnlessTheBuildGrantsThemTheBridge) {
  AppContext granting = app_context();
  granting.security.remote_origins_may_use_bridge = true;
  for (const bool granted : {false, true}) {
    // The granting copy differs from the app context only in the remote-origin flag.
    Fixture f(granted ? granting : app_context());
    f.engine.url = "https://example.com/";
    f.bridge.on_message(request("minimize", 3, 4), MessageSource::kTopPageBridge);
    if (granted) f.engine.run_dispatched(1);
    // When granted, minimize runs and replies on success id 3. When refused, the only call is an
    // error reply on id 4, made at once.
    ASSERT_EQ(f.engine.calls.size(), granted ? 2u : 1u);
    if (granted) {
      EXPECT_EQ(f.engine.calls[0], "minimize");
      EXPECT_TRUE(replies_to(f.engine.calls[1], 3)) << f.engine.calls[1];
    } else {
      EXPECT_TRUE(replies_to(f.engine.calls[0], 4)) << f.engine.calls[0];
    }
  }
}

TEST(BridgeHost, DroppedMessagesRunNothingAndWriteBoundedLines) {
  Fixture f;
  // These messages lack every field a request needs, so each one is dropped. Only the first
  // kDropLinesWritten drops get a full line.
  for (int i = 0; i < 1000; ++i) f.bridge.on_message("{\"cmd\":\"hostApi\"}", MessageSource::kTopPageBridge);
  // A full, keyed request on the channel every frame shares is dropped as well, and nothing runs.
  f.bridge.on_message(request("close"), MessageSource::kAnyFrame);
  EXPECT_TRUE(f.engine.calls.empty());
  const std::string log = f.log.str();
  std::size_t lines = 0;
  for (char c : log) lines += c == '\n';
  EXPECT_EQ(lines, kDropLinesWritten + 3) << log;  // the lines, the notice, the counts at 100 and 1000
  EXPECT_NE(log.find("bridge: 1000 messages dropped so far"), std::string::npos) << log;
}

TEST(BridgeHost, DraggingIsSuppressedInTheEdgeBand) {
  Fixture f;
  // With the rectangle at 0..800 and 96 DPI, x = 2 lies in the left band. The drag is skipped, but
  // the request is still answered on success id 1.
  f.engine.pointer = {2, 300};  // inside the left band
  f.bridge.on_message(request("startDragging"), MessageSource::kTopPageBridge);
  f.engine.run_dispatched(1);
  ASSERT_EQ(f.engine.calls.size(), 1u);
  EXPECT_TRUE(replies_to(f.engine.calls[0], 1));

  f.engine.calls.clear();
  // At the centre, the drag starts and is then followed by its reply.
  f.engine.pointer = {400, 300};
  f.bridge.on_message(request("startDragging"), MessageSource::kTopPageBridge);
  f.engine.run_dispatched(1);
  ASSERT_EQ(f.engine.calls.size(), 2u);
  EXPECT_EQ(f.engine.calls[0], "drag");
}

TEST(BridgeHost, EdgeNoticesResizeOnlyAResizableWindow) {
  {
    Fixture f;
    // 799, 599 is inside both the right band and the bottom band, so the press sets the corner
    // cursor and starts a corner resize.
    f.engine.pointer = {799, 599};
    f.bridge.on_message("__WEBVIEW_LEFT_MOUSE_DOWN__", MessageSource::kAnyFrame);
    EXPECT_EQ(f.engine.calls, (std::vector<std::string>{"cursor bottom-right", "resize bottom-right"}));
  }
  WindowConfig fixed = app_context().main_window();
  // With resizable off, neither a press nor a move on the same corner sets a cursor or starts a
  // resize.
  fixed.resizable = false;
  const WindowConfig windows[] = {fixed};
  AppContext context = app_context();
  context.windows = windows;
  Fixture f(context);
  f.engine.pointer = {799, 599};
  f.bridge.on_message("__WEBVIEW_LEFT_MOUSE_DOWN__", MessageSource::kAnyFrame);
  f.bridge.on_message("__WEBVIEW_MOUSE_MOVE__", MessageSource::kAnyFrame);
  EXPECT_TRUE(f.engine.calls.empty());
}

// On a busy machine the pointer has moved on by the time the page's message
// is read; the press decides.
TEST(BridgeHost, PressesAreJudgedWhereTheyHappened) {
  {
    Fixture f;
    // The press decides the edge. The pointer is already past the right side, yet the resize is on
    // the right.
    f.engine.press = ScreenPoint{799, 300};  // right band
    f.engine.pointer = {900, 300};           // already outside the window
    f.bridge.on_message("__WEBVIEW_LEFT_MOUSE_DOWN__", MessageSource::kAnyFrame);
    ASSERT_FALSE(f.engine.calls.empty());
    EXPECT_EQ(f.engine.calls.back(), "resize right");
  }
  Fixture f;
  // The press was on the bare title bar, so the drag starts even though the pointer has since
  // moved into the left band.
  f.engine.press = ScreenPoint{400, 10};  // bare title bar
  f.engine.pointer = {2, 300};            // now in the left band
  f.bridge.on_message(request("startDragging"), MessageSource::kTopPageBridge);
  f.engine.run_dispatched(1);
  ASSERT_FALSE(f.engine.calls.empty());
  EXPECT_EQ(f.engine.calls[0], "drag");
}

}  // namespace
}  // namespace kovaplan
