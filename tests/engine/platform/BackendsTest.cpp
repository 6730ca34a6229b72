// The platform backends behind the engine's interfaces: every program installs the real text,
// image and HTTP backends before main(), and each interface has a null twin that fails plainly
// (no text size, no pixels, an answered request with a reason) instead of crashing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "director/TaskQueue.h"
#include "net/HttpClient.h"
#include "net/HttpTransport.h"
#include "net/curl/CurlTransport.h"
#include "render/Image.h"
#include "render/ImageCodec.h"
#include "render/sdl_image/SdlImageCodec.h"
#include "scene/FontBackend.h"
#include "scene/Label.h"
#include "scene/ttf/TtfFontBackend.h"
#include "support/TestSupport.h"

namespace {
// A 2 x 1 image, written and read back through whichever codec is installed.
std::vector<uint8_t> twoPixels() { return {255, 0, 0, 255, 0, 0, 255, 128}; }
}  // namespace

TEST(Backends, ProgramsStartWithTheRealOnes) {
    EXPECT_NE(dynamic_cast<qv::TtfFontBackend*>(&qv::FontBackend::get()), nullptr);
    EXPECT_NE(dynamic_cast<qv::SdlImageCodec*>(&qv::ImageCodec::get()), nullptr);
    EXPECT_NE(dynamic_cast<qv::CurlTransport*>(&qv::HttpTransport::get()), nullptr);

    testsupport::TempDir dir;
    const std::string png = dir.path() + "/two.png";
    const std::vector<uint8_t> rgba = twoPixels();
    ASSERT_TRUE(qv::writePng(png, 2, 1, rgba.data()));
    qv::Image back;
    ASSERT_TRUE(back.loadFile(png)) << back.lastError();
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.pixels, rgba);
}

TEST(Backends, NullTextBackendLeavesLabelsEstimatedAndBlank) {
    if (!qv::Label::hasUsableFont()) GTEST_SKIP() << "no TrueType font file on this machine";
    qv::Label* real = qv::Label::createWithSystemFont("Quorvex iii", "Arial", 20);
    const float measured = real->getContentSize().width;

    qv::FontBackend::install(nullptr);
    EXPECT_FALSE(qv::Label::hasUsableFont());
    qv::Label* estimated = qv::Label::createWithSystemFont("Quorvex iii", "Arial", 20);
    // Without glyph metrics an ASCII character counts half the font size.
    EXPECT_FLOAT_EQ(estimated->getContentSize().width, 11 * 10.0f);
    EXPECT_NE(measured, estimated->getContentSize().width) << "the real backend measures glyphs";

    // Back to the real one: labels are measured again (stale handles of the old backend unused).
    qv::FontBackend::install(std::make_unique<qv::TtfFontBackend>());
    qv::Label* again = qv::Label::createWithSystemFont("Quorvex iii", "Arial", 20);
    EXPECT_FLOAT_EQ(again->getContentSize().width, measured);
}

TEST(Backends, NullImageCodecDecodesAndWritesNothingAndSaysWhy) {
    testsupport::TempDir dir;
    const std::string png = dir.path() + "/two.png";
    const std::vector<uint8_t> rgba = twoPixels();
    ASSERT_TRUE(qv::writePng(png, 2, 1, rgba.data()));

    qv::ImageCodec::install(nullptr);
    qv::Image img;
    EXPECT_FALSE(img.loadFile(png));
    EXPECT_TRUE(img.empty());
    EXPECT_NE(img.lastError().find("no image decoder installed"), std::string::npos) << img.lastError();
    EXPECT_NE(img.lastError().find("two.png"), std::string::npos) << "the error names the file";
    EXPECT_FALSE(qv::writePng(dir.path() + "/other.png", 2, 1, rgba.data()));
    qv::ImageCodec::install(std::make_unique<qv::SdlImageCodec>());
    EXPECT_TRUE(img.loadFile(png));
}

TEST(Backends, NullTransportAnswersEveryRequestWithAFailure) {
    qv::HttpTransport::install(nullptr);
    qv::HttpRequest request;
    request.url = "http://127.0.0.1:9/never";
    request.tag = "probe";
    bool answered = false;
    qv::HttpResponse got;
    qv::HttpClient::getInstance()->send(request, [&](const qv::HttpResponse& r) {
        answered = true;
        got = r;
    });
    qv::HttpClient::getInstance()->drain();
    qv::TaskQueue::runPending();
    qv::HttpTransport::install(std::make_unique<qv::CurlTransport>());
    ASSERT_TRUE(answered);
    EXPECT_FALSE(got.succeeded);
    EXPECT_EQ(got.tag, "probe");
    EXPECT_EQ(got.error, "no HTTP transport installed");
}
