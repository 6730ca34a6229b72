// TtfFontBackend: the font backend on SDL_ttf. Fonts stay open until closeAll() or the end of
// the run.
#pragma once
#include <string>
#include <vector>

#include "scene/FontBackend.h"

namespace qv {

class TtfFontBackend : public FontBackend {
public:
    TtfFontBackend() = default;
    ~TtfFontBackend() override;
    TtfFontBackend(const TtfFontBackend&) = delete;
    TtfFontBackend& operator=(const TtfFontBackend&) = delete;

    int openFont(const std::string& file, int pixelSize) override;
    int lineSkip(int font) override;
    bool measure(int font, const std::string& text, int& width) override;
    bool render(int font, const std::string& text, Image& out) override;
    void closeAll() override;
    std::string lastError() const override { return error_; }

private:
    bool ready();
    void* font(int handle) const;
    std::vector<void*> fonts_;  // TTF_Font*, by handle
    bool started_ = false;
    std::string error_;
};

}  // namespace qv
