// ParticleSystemQuad: a particle emitter that draws each particle as a textured, tinted and
// rotated square. Made from an emitter property list ("armature/ani_yanwu.plist"); the file is
// read once and remembered. A missing or unusable file is logged once with its path and gives
// an emitter that emits nothing; create never returns null.
#pragma once
#include <string>
#include <vector>

#include "particle/ParticleSystem.h"

namespace qv {

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    // From a dictionary already read; `plistFile` anchors the texture name and names it in logs.
    static ParticleSystemQuad* createWithDictionary(const ValueMap& dict, const std::string& plistFile);
    // An emitter with no settings but a particle limit, to be set up in code.
    static ParticleSystemQuad* createWithTotalParticles(int n);
    // An emitter with settings already read (the file cache keeps them).
    static ParticleSystemQuad* createWithConfig(const Config& config);
    // Forgets remembered emitter files (tests, asset reloads).
    static void purgeCache();

    // The particle image (asset name); "" draws plain colour squares.
    void setTexture(const std::string& assetName) {
        config_.texture = assetName;
        ++configSerial_;
    }
    const std::string& getTextureName() const { return config_.texture; }

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "ParticleSystemQuad"; }

private:
    const TexturePtr& texture();

    TexturePtr texture_;  // of config_.texture, as the texture cache had it
    unsigned textureGeneration_ = 0;
    unsigned textureSerial_ = 0;  // configSerial_ when texture_ was looked up
};

}  // namespace qv
