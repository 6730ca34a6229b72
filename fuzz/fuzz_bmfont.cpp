// Bitmap fonts: parse, then lay out text mixing ASCII, Chinese, new lines and broken UTF-8.
#include "FuzzCommon.h"
#include "render/Renderer.h"
#include "scene/BMFont.h"
#include "scene/LabelBMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::init();
    std::string error;
    auto font = qv::BMFont::parse(fuzzsupport::text(data, size), "fonts/fuzz.fnt", error);
    if (font) {
        qv::LabelBMFont* l = qv::LabelBMFont::create();
        l->setFont(font);
        l->setString("-1234\n\xE8\xA1\x80 AV\xE8\n");
        l->setWidth(40);
        l->setHorizontalAlignment(qv::TextHAlignment::CENTER);
        (void)l->getGlyphQuads();
        qv::NullRenderer r;
        qv::DrawState s;
        s.renderer = &r;
        l->draw(s);
    }
    fuzzsupport::finish();
    return 0;
}
