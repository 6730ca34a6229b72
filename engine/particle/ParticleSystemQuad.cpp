#include "particle/ParticleSystemQuad.h"

#include <cmath>
#include <map>
#include <set>

#include "base/Log.h"
#include "scene/TextureCache.h"
#include "storage/PlistReader.h"

namespace qv {
namespace {
// Parsed once per file: effects are made on every hit, and reading the dictionary again each
// time was a large part of a crowded frame.
struct Cache {
    std::map<std::string, ParticleSystem::Config> files;
    std::set<std::string> failed;
};
Cache& cache() {
    static Cache c;
    return c;
}

// 0..1, with anything that is not a number as 0.
float unit(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
}  // namespace

ParticleSystemQuad* ParticleSystemQuad::createWithDictionary(const ValueMap& dict,
                                                             const std::string& plistFile) {
    return createWithConfig(Config::fromDictionary(dict, plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    Cache& c = cache();
    auto it = c.files.find(plistFile);
    if (it != c.files.end()) return createWithConfig(it->second);
    if (c.failed.count(plistFile)) return createWithTotalParticles(0);
    ValueMap dict = PlistReader::readDictionary(plistFile);
    if (dict.empty() || !dict.count("maxParticles")) {
        c.failed.insert(plistFile);
        log("ParticleSystem: cannot use \"%s\": %s", plistFile.c_str(),
            dict.empty() ? "missing, unreadable or not a dictionary" : "no maxParticles entry");
        return createWithTotalParticles(0);
    }
    return createWithConfig(
        c.files.emplace(plistFile, Config::fromDictionary(dict, plistFile)).first->second);
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const Config& config) {
    auto* p = new ParticleSystemQuad();
    p->autorelease();
    p->applyConfig(config);
    p->scheduleUpdate();
    return p;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int n) {
    auto* p = new ParticleSystemQuad();
    p->autorelease();
    Config cfg;
    cfg.maxParticles = n;
    p->applyConfig(cfg);
    p->scheduleUpdate();
    return p;
}

void ParticleSystemQuad::purgeCache() {
    cache().files.clear();
    cache().failed.clear();
}

const TexturePtr& ParticleSystemQuad::texture() {
    // Looked up by name only when the cache may have changed: emitters draw every frame.
    const unsigned g = TextureCache::generation();
    if (!texture_ || textureGeneration_ != g || textureSerial_ != configSerial_) {
        texture_ = config_.texture.empty() ? nullptr : TextureCache::addImage(config_.texture);
        textureGeneration_ = g;
        textureSerial_ = configSerial_;
    }
    return texture_;
}

void ParticleSystemQuad::draw(const DrawState& s) {
    if (!s.renderer || s.opacity == 0 || particles_.empty()) return;
    const TexturePtr& tex = texture();
    // A texture that was asked for but cannot load draws nothing rather than flat squares.
    if (!config_.texture.empty() && !tex) return;

    // Only the transform the particles' space needs (grouped particles need none).
    Affine worldToNode, parentToNode;
    if (config_.positionType == PositionType::FREE) worldToNode = getNodeToWorldTransform().inverse();
    if (config_.positionType == PositionType::RELATIVE) parentToNode = getNodeToParentTransform().inverse();
    std::vector<Vertex>& v = vertices_;
    v.resize(particles_.size() * 6);
    Vertex* out = v.data();
    for (const Particle& p : particles_) {
        if (!(p.size > 0) || !std::isfinite(p.size)) continue;
        Vec2 c = particleInNodeSpace(p, worldToNode, parentToNode);
        // A particle flung to infinity by extreme settings is not drawn.
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) continue;
        float h = p.size / 2;
        float rad = degToRad(p.rotation);
        // Clockwise like node rotation.
        float cs = p.rotation == 0 ? 1 : std::cos(rad), sn = p.rotation == 0 ? 0 : std::sin(rad);
        auto corner = [&](float x, float y) { return Vec2(c.x + x * cs + y * sn, c.y - x * sn + y * cs); };
        Vec2 bl = s.transform.apply(corner(-h, -h)), br = s.transform.apply(corner(h, -h));
        Vec2 tr = s.transform.apply(corner(h, h)), tl = s.transform.apply(corner(-h, h));
        Color4F f(unit(p.color.r) * s.color.r / 255.0f, unit(p.color.g) * s.color.g / 255.0f,
                  unit(p.color.b) * s.color.b / 255.0f, unit(p.color.a) * s.opacity / 255.0f);
        Color4B col = f.toBytes();
        const Vertex a{bl.x, bl.y, 0, 1, col}, b{br.x, br.y, 1, 1, col}, d{tr.x, tr.y, 1, 0, col},
            e{tl.x, tl.y, 0, 0, col};
        out[0] = a;
        out[1] = b;
        out[2] = d;
        out[3] = a;
        out[4] = d;
        out[5] = e;
        out += 6;
    }
    const int count = (int)(out - v.data());
    if (count > 0)
        s.renderer->drawTriangles(tex.get(), v.data(), count,
                                  config_.additive ? BlendMode::Additive : BlendMode::Alpha);
}

}  // namespace qv
