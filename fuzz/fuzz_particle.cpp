// Particle emitters: a property list read as emitter settings, then two seconds of simulation
// in each position type, drawn every frame.
#include "FuzzCommon.h"
#include "particle/ParticleSystemQuad.h"
#include "render/Renderer.h"
#include "storage/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::init();
    qv::ValueMap dict =
        qv::PlistReader::parseDictionary(fuzzsupport::text(data, size), "armature/fuzz.plist");
    qv::ParticleSystemQuad* p = qv::ParticleSystemQuad::createWithDictionary(dict, "armature/fuzz.plist");
    qv::NullRenderer r;
    qv::DrawState s;
    s.renderer = &r;
    for (int type = 0; type < 3; ++type) {
        p->setPositionType((qv::ParticleSystem::PositionType)type);
        p->resetSystem();
        for (int frame = 0; frame < 40; ++frame) {
            p->setPosition((float)frame, 0);
            p->update(1.0f / 20);
            p->draw(s);
        }
    }
    fuzzsupport::finish();
    return 0;
}
