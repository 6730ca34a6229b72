// The desktop host activity: toasts on the window for 120 frames, logins handed to the main thread.
#include <gtest/gtest.h>

#include "hostcall/HostBridge.h"
#include "common/PlatformWindow.h"
#include "desktop/DesktopActivity.h"
#include "director/TaskQueue.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"
#include "support/TestSupport.h"

namespace {

// These tests drive a DesktopActivity directly, with a recording window or with none, and check
// its toasts, its headless answers and its login handover. OverlayWindow keeps the text of each
// setOverlayText call, so a test can count the calls as well as read the last one. The login test
// works through process-wide state, so it sets up the data folder, the task queue and the progress
// afresh for each case.
class OverlayWindow : public PlatformWindow {
public:
    std::vector<std::string> overlays;
    bool open(const std::string&, int, int) override { return true; }
    qv::Renderer* renderer() override { return nullptr; }
    bool pollEvents(qv::Director*) override { return true; }
    void present() override {}
    void waitForNextFrame() override {}
    bool saveScreenshot(const std::string&) override { return false; }
    void setOverlayText(const std::string& text) override { overlays.push_back(text); }
};

TEST(DesktopActivity, ToastShowsForTwoSecondsThenClears) {
    OverlayWindow window;
    DesktopActivity a(&window, "", 0);
    a.androidToast("你好");
    ASSERT_EQ(window.overlays, std::vector<std::string>{"你好"});
    // Counting from 1 makes 119 calls for a length of 120, so the toast must still stand; the next
    // call is the 120th and clears it.
    for (int f = 1; f < DesktopActivity::kToastFrames; ++f) a.afterFrame();
    EXPECT_EQ(a.currentToast(), "你好") << "cleared before 120 frames";
    a.afterFrame();
    EXPECT_EQ(a.currentToast(), "");
    ASSERT_EQ(window.overlays.size(), 2u);
    EXPECT_EQ(window.overlays.back(), "");
    a.afterFrame();
    EXPECT_EQ(window.overlays.size(), 2u) << "nothing more to clear";
}

TEST(DesktopActivity, HeadlessToastNeedsNoWindowAndBannerIsAbsent) {
    DesktopActivity a(nullptr, "http://127.0.0.1:9/", 0);
    a.androidToast("x");
    a.afterFrame();
    EXPECT_FALSE(a.hasBanner());
    // The keyboard is the remote: hints read for it until the mouse is used.
    EXPECT_FALSE(a.hasTouchScreen());
    EXPECT_EQ(a.getBaseUrl(), "http://127.0.0.1:9/");
}

TEST(DesktopActivity, LoginIsHandedToTheMainThread) {
    struct Case {
        int uid;
        int wantUid;
    } cases[] = {{0, 0}, {17, 17}, {-3, 0}};
    // A negative uid must come out as 0, the same as no login.
    for (const Case& c : cases) {
        testsupport::TempDir data;
        qv::UserDefault::setDataDirectory(data.path());
        qv::TaskQueue::clear();
        resetProgressData();
        DesktopActivity a(nullptr, "", c.uid);  // no cloud address: the local progress is played
        a.startLogin();
        EXPECT_EQ(loginResult, 0) << "the login ran outside the main-thread queue";
        qv::TaskQueue::runPending();
        EXPECT_EQ(loginResult, 1);
        EXPECT_EQ(loginUid, c.wantUid);
    }
    // The queue and the progress outlive this test, so uid 17 or a pending task could otherwise
    // reach a later one.
    qv::TaskQueue::clear();
    resetProgressData();
}

}  // namespace
