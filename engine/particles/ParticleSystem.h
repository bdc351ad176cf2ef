#pragma once
// A gravity particle emitter read from a property-list emitter file. Particles are born at the
// emitter's origin (plus a random offset), fly at a random angle and speed under a constant
// acceleration, and change size, rotation and colour linearly over their life. Every particle is
// one textured quad, and the whole system draws in a single call. Randomness comes from the
// system's own generator, so a system with a given seed always evolves the same way.

#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture;

// Which space particles live in once born.
enum class ParticlePositionType {
    Free,      // the world: a moving emitter leaves its particles where they are (trails)
    Relative,  // the emitter's parent: they follow the parent, not the emitter itself
    Grouped,   // the emitter: they move, turn and scale with it
};

class ParticleSystem : public Node {
public:
    // Most particles one system keeps alive: an emitter file (or a caller) asking for more gets
    // this many, so a damaged file cannot take all memory. The game's effects use a few hundred.
    static constexpr int kMaxParticles = 10000;

    // A system loaded from the emitter file (asset name); a missing or malformed file is named
    // once in the log and gives an empty system that draws nothing (autoreleased).
    static ParticleSystem* create(const std::string& plistFile);
    // Loads the emitter file; false (and one log line) when it is missing or malformed. The
    // system stays usable either way, without particles.
    bool initWithFile(const std::string& plistFile);
    // Seeds the system's generator with a number no other system of this run had.
    bool init() override;

    // Whether the system removes itself from its parent once its duration has passed and its
    // last particle has died.
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    // Stops emitting; the particles alive live out their lives.
    void stopSystem();
    // Kills every particle and starts emitting again from the beginning of the duration.
    void resetSystem();
    // True while the system is emitting.
    bool isActive() const { return m_active; }
    // Particles alive now.
    int particleCount() const { return static_cast<int>(m_particles.size()); }

    // Where particles live after birth (Free by default).
    void setPositionType(ParticlePositionType type) { m_positionType = type; }
    ParticlePositionType positionType() const { return m_positionType; }
    // Most particles alive at once (0..kMaxParticles); lowering it drops the youngest. The
    // emission rate stays.
    void setTotalParticles(int count);
    int totalParticles() const { return m_totalParticles; }
    // Particles born per second (the file's maxParticles / particleLifespan).
    void setEmissionRate(float perSecond);
    float emissionRate() const { return m_emissionRate; }
    // Seconds of emitting; -1 emits forever.
    void setDuration(float seconds) { m_config.duration = seconds; }
    float duration() const { return m_config.duration; }
    // Additive blending (light adds up) instead of normal alpha blending.
    void setBlendAdditive(bool additive) { m_blend = additive ? BlendMode::Additive : BlendMode::Normal; }
    bool isBlendAdditive() const { return m_blend == BlendMode::Additive; }
    // Restarts the random sequence; two systems with one seed and one file evolve identically.
    void setSeed(uint32_t seed);
    // The texture every particle shows, or nullptr when it could not be loaded.
    Texture* texture() const { return m_texture.get(); }

    // Starts the per-frame update when the system joins a running scene.
    void onEnter() override;
    // Ages and moves the particles, emits the ones due and removes a finished system.
    void update(float dt) override;
    // Draws every particle as a quad of the texture, all in one call.
    void draw(Renderer& renderer, const Affine& toWorld, Color4B color) override;
    const char* typeName() const override { return "ParticleSystem"; }
    // The emitter file, for the driver's tree.
    std::string sourceName() const override { return m_file; }

    ~ParticleSystem() override;

private:
    // The emitter as the file describes it; each pair is a value and its +- variance.
    struct Config {
        float duration = -1;
        float angle = 0, angleVariance = 0;  // degrees, 0 = right, 90 = up
        float speed = 0, speedVariance = 0;  // points per second
        Vec2 gravity;                        // points per second squared, y up
        float life = 0, lifeVariance = 0;    // seconds
        float startSize = 0, startSizeVariance = 0;
        float finishSize = 0, finishSizeVariance = 0;
        float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise
        float rotationEnd = 0, rotationEndVariance = 0;
        float startColor[4] = {}, startColorVariance[4] = {};  // RGBA 0..1
        float finishColor[4] = {}, finishColorVariance[4] = {};
        Vec2 positionVariance;
    };

    struct Particle {
        Vec2 pos;       // in the emitter's space, from its origin at birth
        Vec2 velocity;  // points per second, emitter space
        Vec2 origin;    // the emitter's origin at birth: world (Free) or parent (Relative) space
        float color[4];
        float deltaColor[4];  // per second
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
    };

    bool readConfig(const ValueMap& map);
    void clearConfig();
    // Advances one particle by t seconds; false when it dies in that time.
    static bool advance(Particle& p, float t, Vec2 gravity);
    // Emits the particles due this frame, spreading their births over the frame.
    void emit(float dt);
    void spawn(float age, Vec2 origin);
    // The emitter's origin in the space particles remember (see ParticlePositionType).
    Vec2 currentOrigin() const;
    // A uniform random number in [-1, 1].
    float random11();
    void finish();

    std::string m_file;
    Config m_config;
    RefPtr<Texture> m_texture;
    BlendMode m_blend = BlendMode::Normal;
    ParticlePositionType m_positionType = ParticlePositionType::Free;
    int m_totalParticles = 0;
    float m_emissionRate = 0;
    bool m_loaded = false;  // the file was read; an unread system never emits
    bool m_active = false;
    bool m_autoRemove = false;
    bool m_finished = false;  // removed itself already (auto-remove happens once)
    double m_elapsed = 0;     // seconds since the start of emitting
    double m_owed = 0;        // particles due but not yet born (a fraction)
    Vec2 m_lastOrigin;        // the origin at the end of the previous frame
    bool m_hasLastOrigin = false;
    uint64_t m_random = 0;
    std::vector<Particle> m_particles;
    std::vector<Vertex> m_vertices;  // rebuilt each frame, kept to avoid reallocating
    std::vector<int> m_indices;
};

}  // namespace engine
