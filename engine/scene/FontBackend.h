// FontBackend: TrueType text for labels: a font file opened at a pixel size, one line measured
// or drawn. The engine holds one backend; a program installs the real one at start-up
// (scene/ttf), and until then the null twin opens nothing, so labels keep their estimated
// sizes and draw no glyphs.
#pragma once
#include <memory>
#include <string>

namespace qv {

struct Image;

class FontBackend {
public:
    virtual ~FontBackend() = default;
    // A handle (0 or more) for `file` at `pixelSize`, or -1 with the reason in lastError().
    virtual int openFont(const std::string& file, int pixelSize) = 0;
    // Distance between two baselines.
    virtual int lineSkip(int font) = 0;
    // Width in pixels of one line of UTF-8 text; false when it cannot be measured.
    virtual bool measure(int font, const std::string& text, int& width) = 0;
    // One line as white glyphs on transparent pixels (RGBA8, top row first).
    virtual bool render(int font, const std::string& text, Image& out) = 0;
    // Closes every font opened so far (their handles become invalid).
    virtual void closeAll() = 0;
    virtual std::string lastError() const = 0;

    // The installed backend (the null twin when none is).
    static FontBackend& get();
    // Replaces the backend; null puts the null twin back.
    static void install(std::unique_ptr<FontBackend> backend);
};

class NullFontBackend : public FontBackend {
public:
    int openFont(const std::string&, int) override { return -1; }
    int lineSkip(int) override { return 0; }
    bool measure(int, const std::string&, int& width) override {
        width = 0;
        return false;
    }
    bool render(int, const std::string&, Image&) override { return false; }
    void closeAll() override {}
    std::string lastError() const override { return "no TrueType backend installed"; }
};

}  // namespace qv
