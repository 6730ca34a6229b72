#include "particle/ParticleSystemQuad.h"

#include <cmath>
#include <map>
#include <set>

#include "base/Log.h"
#include "render/Renderer.h"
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
    std::vector<Vertex>& v = drawScratch();
    v.resize(particles_.size() * 6);
    Vertex* out = v.data();
    const bool plainLook = s.opacity == 255 && s.color.r == 255 && s.color.g == 255 && s.color.b == 255;
    for (const Particle& p : particles_) {
        if (!(p.size > 0) || !std::isfinite(p.size)) continue;
        Vec2 c = particleInNodeSpace(p, worldToNode, parentToNode);
        // A particle flung to infinity by extreme settings is not drawn.
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) continue;
        const float h = p.size / 2;
        Vec2 bl, br, tr, tl;
        if (p.rotation == 0 && h > 0) {
            // Unturned (most particles): the corners below with cos 1 and sin 0, which give the
            // same floats (x * 1 is x, and a zero added to a nonzero sum leaves it as it is).
            const float x0 = c.x - h, x1 = c.x + h, y0 = c.y - h, y1 = c.y + h;
            bl = s.transform.apply({x0, y0});
            br = s.transform.apply({x1, y0});
            tr = s.transform.apply({x1, y1});
            tl = s.transform.apply({x0, y1});
        } else {
            float rad = degToRad(p.rotation);
            // Clockwise like node rotation.
            float cs = p.rotation == 0 ? 1 : std::cos(rad), sn = p.rotation == 0 ? 0 : std::sin(rad);
            auto corner = [&](float x, float y) {
                return Vec2(c.x + x * cs + y * sn, c.y - x * sn + y * cs);
            };
            bl = s.transform.apply(corner(-h, -h));
            br = s.transform.apply(corner(h, -h));
            tr = s.transform.apply(corner(h, h));
            tl = s.transform.apply(corner(-h, h));
        }
        Color4B col;
        if (plainLook) {
            // Under white at full opacity the tint is x * 255 / 255, whose byte is x's own for every
            // x in 0..1 (checked for every float there): four divisions a particle saved.
            col = Color4F(unit(p.color.r), unit(p.color.g), unit(p.color.b), unit(p.color.a)).toBytes();
        } else {
            Color4F f(unit(p.color.r) * s.color.r / 255.0f, unit(p.color.g) * s.color.g / 255.0f,
                      unit(p.color.b) * s.color.b / 255.0f, unit(p.color.a) * s.opacity / 255.0f);
            col = f.toBytes();
        }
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
