// Boots the game in-process on the real asset pack, in a fresh data folder, with a recording
// host activity, and runs frames one by one.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "hostcall/RecordingHostActivity.h"
#include "director/Director.h"
#include "support/TestSupport.h"

class MsgboxLayer;
class SplashScene;

class BootFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fresh globals and engine, the asset pack, a fresh data folder. Call boot() afterwards
    // (after writing preferences the start should see).
    void prepare();
    void boot();
    // One frame; false once the application has ended.
    bool frame();
    void press(int keyCode);  // key down and up, dispatched at the next frame
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    // Frames a panel or pop-up ignores keys for once it shows (0.4 s), and one more.
    static constexpr int kKeyGuardFrames = 25;
    // Runs the frames of the guard, so the panel just opened answers the next key.
    void pastKeyGuard();
    void touch(float x, float y);

    std::string sceneName() const;
    SplashScene* splash() const;
    // Every message box in the running scene (a second one would be a fault).
    std::vector<MsgboxLayer*> boxes() const;
    // Frame numbers (1-based) at which a log line containing `text` was written.
    std::vector<int> framesLogging(const std::string& text) const;

    testsupport::TempDir data;
    RecordingHostActivity host;
    std::unique_ptr<GameApplication> app;
    int frameNo = 0;
    std::vector<std::pair<int, std::string>> logLines;
    int sink = -1;
    bool prepared = false;
};
