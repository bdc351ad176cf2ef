#include "engine/particles/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// A particle whose remaining life is below this is dead: float frame steps summing to a lifespan
// land a little short of it, and such a particle must not survive one frame more.
constexpr float kLifeEpsilon = 1e-4f;
// Births due within this fraction of a particle count are due now, for the same reason.
constexpr double kBirthEpsilon = 1e-4;
// GL_ONE as a destination factor: the colour is added to what is below.
constexpr int kBlendOne = 1;

// Seeds systems that were not seeded explicitly: different for each system, the same in every run.
uint32_t g_systemCounter = 0;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(clamp01(unit) * 255.0f)); }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = createObject<ParticleSystem>();
    if (system) system->initWithFile(plistFile);
    return system;
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() {
    setSeed(++g_systemCounter);
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    m_file = plistFile;
    clearConfig();
    const std::optional<std::string> text = Files::instance().readText(plistFile);
    if (!text) {
        logOnce("cannot read particle file " + plistFile);
        return false;
    }
    const std::optional<ValueMap> map = Files::parseValueMap(*text);
    if (!map) {
        logOnce("malformed particle file " + plistFile);
        return false;
    }
    if (!readConfig(*map)) {
        clearConfig();
        return false;
    }
    resetSystem();
    return true;
}

void ParticleSystem::clearConfig() {
    m_config = Config{};
    m_texture = nullptr;
    m_blend = BlendMode::Normal;
    m_totalParticles = 0;
    m_emissionRate = 0;
    m_loaded = false;
    m_active = false;
    m_particles.clear();
}

bool ParticleSystem::readConfig(const ValueMap& map) {
    auto real = [&](const std::string& key) { return lookup(map, key).asFloat(0.0f); };
    auto color = [&](const std::string& prefix, float out[4]) {
        out[0] = real(prefix + "Red");
        out[1] = real(prefix + "Green");
        out[2] = real(prefix + "Blue");
        out[3] = real(prefix + "Alpha");
    };

    int maxParticles = lookup(map, "maxParticles").asInt(0);
    const int emitterType = lookup(map, "emitterType").asInt(0);
    Config c;
    c.life = real("particleLifespan");
    // Anything else than these would either never emit or divide the rate by zero.
    if (maxParticles < 1) {
        logOnce("particle file " + m_file + ": maxParticles must be at least 1");
        return false;
    }
    if (maxParticles > kMaxParticles) {
        logOnce("particle file " + m_file + ": maxParticles " + std::to_string(maxParticles) + " capped at " +
                std::to_string(kMaxParticles));
        maxParticles = kMaxParticles;
    }
    if (!(c.life > 0)) {
        logOnce("particle file " + m_file + ": particleLifespan must be above 0");
        return false;
    }
    if (emitterType != 0) {
        logOnce("particle file " + m_file + ": emitterType " + std::to_string(emitterType) +
                " is not supported (only 0, gravity)");
        return false;
    }

    const Value& duration = lookup(map, "duration");
    c.duration = duration.isNull() ? -1.0f : duration.asFloat(-1.0f);
    c.angle = real("angle");
    c.angleVariance = real("angleVariance");
    c.speed = real("speed");
    c.speedVariance = real("speedVariance");
    c.gravity = {real("gravityx"), real("gravityy")};
    c.lifeVariance = real("particleLifespanVariance");
    c.startSize = real("startParticleSize");
    c.startSizeVariance = real("startParticleSizeVariance");
    c.finishSize = real("finishParticleSize");
    c.finishSizeVariance = real("finishParticleSizeVariance");
    c.rotationStart = real("rotationStart");
    c.rotationStartVariance = real("rotationStartVariance");
    c.rotationEnd = real("rotationEnd");
    c.rotationEndVariance = real("rotationEndVariance");
    color("startColor", c.startColor);
    color("startColorVariance", c.startColorVariance);
    color("finishColor", c.finishColor);
    color("finishColorVariance", c.finishColorVariance);
    c.positionVariance = {real("sourcePositionVariancex"), real("sourcePositionVariancey")};

    m_config = c;
    m_totalParticles = maxParticles;
    m_emissionRate = static_cast<float>(maxParticles) / c.life;
    const int destination = lookup(map, "blendFuncDestination").asInt(771);
    m_blend = destination == kBlendOne ? BlendMode::Additive : BlendMode::Normal;

    // The texture sits next to the emitter file, whatever folder that is in.
    const std::string textureName = lookup(map, "textureFileName").asString();
    if (textureName.empty()) {
        logOnce("particle file " + m_file + " names no textureFileName; it draws nothing");
    } else {
        const size_t slash = m_file.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : m_file.substr(0, slash + 1);
        m_texture = TextureCache::instance().addImage(textureName.front() == '/' ? textureName : folder + textureName);
    }
    m_loaded = true;
    return true;
}

void ParticleSystem::setSeed(uint32_t seed) { m_random = seed; }

float ParticleSystem::random11() {
    // splitmix64: tiny, fast and well spread even from consecutive seeds.
    uint64_t z = (m_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>((1u << 24) - 1) * 2.0f - 1.0f;
}

void ParticleSystem::stopSystem() { m_active = false; }

void ParticleSystem::resetSystem() {
    m_active = m_loaded;
    m_elapsed = 0;
    m_owed = 0;
    m_hasLastOrigin = false;
    m_particles.clear();
    if (m_finished) {
        m_finished = false;
        if (isRunning()) scheduleUpdate();
    }
}

void ParticleSystem::setTotalParticles(int count) {
    m_totalParticles = std::clamp(count, 0, kMaxParticles);
    // Particles are kept in order of birth, so the youngest are at the end.
    const size_t keep = static_cast<size_t>(m_totalParticles);
    if (m_particles.size() > keep) m_particles.resize(keep);
}

void ParticleSystem::setEmissionRate(float perSecond) { m_emissionRate = std::max(0.0f, perSecond); }

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled here rather than at creation: a removal with cleanup drops the update, and a
    // system added again must run again.
    if (!m_finished) scheduleUpdate();
}

Vec2 ParticleSystem::currentOrigin() const {
    switch (m_positionType) {
        case ParticlePositionType::Free:
            return nodeToWorldTransform().apply({0, 0});
        case ParticlePositionType::Relative:
            return nodeToParentTransform().apply({0, 0});
        case ParticlePositionType::Grouped:
            break;
    }
    return {0, 0};
}

bool ParticleSystem::advance(Particle& p, float t, Vec2 gravity) {
    p.timeToLive -= t;
    if (p.timeToLive <= kLifeEpsilon) return false;
    // Exact for a constant acceleration, so the path does not depend on the frame rate.
    p.pos += p.velocity * t + gravity * (0.5f * t * t);
    p.velocity += gravity * t;
    for (int i = 0; i < 4; ++i) p.color[i] += p.deltaColor[i] * t;
    p.size = std::max(0.0f, p.size + p.deltaSize * t);
    p.rotation += p.deltaRotation * t;
    return true;
}

void ParticleSystem::update(float dt) {
    dt = std::max(0.0f, dt);
    std::erase_if(m_particles, [&](Particle& p) { return !advance(p, dt, m_config.gravity); });
    emit(dt);
    m_lastOrigin = currentOrigin();
    m_hasLastOrigin = true;
    if (m_autoRemove && !m_active && m_particles.empty()) finish();
}

void ParticleSystem::emit(float dt) {
    if (!m_active) return;
    const Config& c = m_config;
    // Only the part of the frame inside the duration emits.
    double span = dt;
    if (c.duration >= 0) span = std::clamp(static_cast<double>(c.duration) - m_elapsed, 0.0, static_cast<double>(dt));
    m_elapsed += dt;
    if (c.duration >= 0 && m_elapsed + kTimeEpsilon >= c.duration) m_active = false;
    if (m_emissionRate <= 0) return;

    // More than a full system's worth in one frame would only be thrown away.
    m_owed = std::min(m_owed + span * m_emissionRate, static_cast<double>(m_totalParticles) + 1.0);
    const int due = static_cast<int>(std::floor(m_owed + kBirthEpsilon));
    if (due <= 0) return;
    m_owed = std::max(0.0, m_owed - due);

    const Vec2 now = currentOrigin();
    const Vec2 before = m_hasLastOrigin ? m_lastOrigin : now;
    for (int k = 0; k < due && m_particles.size() < static_cast<size_t>(m_totalParticles); ++k) {
        // Births are spread over the frame as the rate has them: a particle due earlier has
        // already flown a little, and a moving emitter released it further back on its path,
        // which keeps a trail smooth instead of clumped once per frame.
        const double sinceDue = (due - 1 - k + m_owed) / m_emissionRate + (dt - span);
        const float age = static_cast<float>(std::clamp(sinceDue, 0.0, static_cast<double>(dt)));
        const float along = dt > 0 ? 1.0f - age / dt : 1.0f;
        spawn(age, before + (now - before) * along);
    }
}

void ParticleSystem::spawn(float age, Vec2 origin) {
    const Config& c = m_config;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * random11());
    p.pos = {c.positionVariance.x * random11(), c.positionVariance.y * random11()};
    const float angle = (c.angle + c.angleVariance * random11()) * kDegToRad;
    const float speed = c.speed + c.speedVariance * random11();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    const float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    // -1 is the usual way of saying "keep the start size".
    const float finishRandom = random11();
    const float finishSize =
        c.finishSize == -1.0f ? startSize : std::max(0.0f, c.finishSize + c.finishSizeVariance * finishRandom);
    const float rotationStart = c.rotationStart + c.rotationStartVariance * random11();
    const float rotationEnd = c.rotationEnd + c.rotationEndVariance * random11();
    float start[4], end[4];
    for (int i = 0; i < 4; ++i) start[i] = clamp01(c.startColor[i] + c.startColorVariance[i] * random11());
    for (int i = 0; i < 4; ++i) end[i] = clamp01(c.finishColor[i] + c.finishColorVariance[i] * random11());
    if (p.timeToLive <= kLifeEpsilon) return;

    const float perSecond = 1.0f / p.timeToLive;
    p.origin = origin;
    p.size = startSize;
    p.deltaSize = (finishSize - startSize) * perSecond;
    p.rotation = rotationStart;
    p.deltaRotation = (rotationEnd - rotationStart) * perSecond;
    for (int i = 0; i < 4; ++i) {
        p.color[i] = start[i];
        p.deltaColor[i] = (end[i] - start[i]) * perSecond;
    }
    if (advance(p, age, c.gravity)) m_particles.push_back(p);
}

void ParticleSystem::finish() {
    if (m_finished) return;
    m_finished = true;
    unscheduleUpdate();
    if (!parent()) return;
    // This runs from the scheduler's tick, never while the tree is drawn. The pool keeps the
    // system alive to the end of the frame, so nothing that still holds it this frame dangles.
    retain();
    autorelease();
    removeFromParent(true);
}

void ParticleSystem::draw(Renderer& renderer, const Affine& toWorld, Color4B color) {
    if (!m_texture || m_particles.empty() || color.a == 0) return;

    // Every corner is base + L * local, where L is the emitter's current rotation and scale and
    // the base depends on the space the particle lives in.
    const Vec2 emitterBase(toWorld.tx, toWorld.ty);
    Affine parentToWorld;
    if (m_positionType == ParticlePositionType::Relative) parentToWorld = toWorld * nodeToParentTransform().inverse();
    const float tint[4] = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static constexpr float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // v = 0 is the top row

    m_vertices.clear();
    m_indices.clear();
    m_vertices.reserve(m_particles.size() * 4);
    m_indices.reserve(m_particles.size() * 6);
    for (const Particle& p : m_particles) {
        const Color4B rgba{toByte(p.color[0] * tint[0]), toByte(p.color[1] * tint[1]), toByte(p.color[2] * tint[2]),
                           toByte(clamp01(p.color[3]) * tint[3])};
        if (rgba.a == 0 || p.size <= 0) continue;
        Vec2 base = emitterBase;
        if (m_positionType == ParticlePositionType::Free) base = p.origin;
        if (m_positionType == ParticlePositionType::Relative) base = parentToWorld.apply(p.origin);

        const float half = p.size * 0.5f;
        const float angle = -p.rotation * kDegToRad;  // clockwise in a y-up space
        const float cs = std::cos(angle) * half, sn = std::sin(angle) * half;
        const int first = static_cast<int>(m_vertices.size());
        for (int i = 0; i < 4; ++i) {
            const float x = p.pos.x + cs * kCorners[i][0] - sn * kCorners[i][1];
            const float y = p.pos.y + sn * kCorners[i][0] + cs * kCorners[i][1];
            const Vec2 world(base.x + toWorld.a * x + toWorld.c * y, base.y + toWorld.b * x + toWorld.d * y);
            m_vertices.push_back(Vertex{world, rgba, kUv[i][0], kUv[i][1]});
        }
        for (int offset : {0, 1, 2, 0, 2, 3}) m_indices.push_back(first + offset);
    }
    if (m_vertices.empty()) return;
    renderer.drawTriangles(m_texture.get(), m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                           static_cast<int>(m_indices.size()), m_blend);
}

}  // namespace engine
