/*
 * Emitter files are written to a temporary asset directory, loaded as particle systems into a
 * running scene and stepped by a set number of frames, 60 to the second. The tests then look at
 * particle counts, at the node tree or at the geometry RecordingRenderer kept from the last frame;
 * the last test draws with a software renderer and reads pixels instead. The scene is shared by
 * all cases of a test, so each pass removes what it added, or its quads would turn up in the next
 * one.
 */
#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempAssetDir.h"

#include "engine/core/SceneManager.h"
#include "engine/nodes/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Keeps what the last frame drew.
class RecordingRenderer : public Renderer {
public:
    // The geometry is copied because the arrays belong to the caller and need not outlive the
    // call. The texture stays a bare pointer, which is enough to compare identity.
    struct Call {
        const Texture* texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        BlendMode blend;
    };
    std::vector<Call> calls;

    // Clearing at the start of a frame, not at its end, leaves the last frame's calls readable
    // once the frame is over.
    void beginFrame(Color4B) override { calls.clear(); }
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override {
        calls.push_back({texture, {vertices, vertices + vertexCount}, {indices, indices + indexCount}, blend});
    }
    void setClip(const Rect&) override {}
    void endFrame() override {}
    Image readPixels() override { return {}; }
    int drawCallCount() const override { return static_cast<int>(calls.size()); }

    // The centre of every quad drawn, in drawing order.
    std::vector<Vec2> quadCentres() const {
        std::vector<Vec2> out;
        // Four consecutive vertices make one quad. Writing the bound as q + 3 < size also handles
        // an empty call, where size - 3 would wrap around to a huge value.
        for (const Call& call : calls)
            for (size_t q = 0; q + 3 < call.vertices.size(); q += 4) {
                Vec2 sum;
                // The mean of the four corners is the centre whatever the quad's size or rotation.
                for (size_t i = 0; i < 4; ++i) sum += call.vertices[q + i].pos;
                out.push_back(sum / 4.0f);
            }
        return out;
    }
};

// Counts its own draws, to show that a sibling removed in the same frame does not make the
// parent skip it.
class DrawCounter : public Node {
public:
    int draws = 0;
    void draw(Renderer&, const Affine&, Color4B) override { ++draws; }
};

// Reports leaving the scene and being destroyed.
class WatchedSystem : public ParticleSystem {
public:
    // Both point to variables of the test, which stay readable after the system itself is gone.
    // Left null, they are skipped.
    int* exits = nullptr;
    bool* destroyed = nullptr;
    void onExit() override {
        // The base class runs first, so the system still does its own work on leaving the scene.
        ParticleSystem::onExit();
        if (exits) ++*exits;
    }
    ~WatchedSystem() override {
        if (destroyed) *destroyed = true;
    }
};

using Keys = std::map<std::string, double>;

// A still, white, normally blended emitter of 8-point particles; tests override what they need.
std::string plistText(const Keys& overrides, const std::string& texture) {
    // Speed 0 and equal start and finish values keep a particle's place, size and colour
    // independent of its age, so a test can state exact results. Duration -1 emits without end,
    // and 10 particles over a lifespan of 1 s make 10 births per second.
    Keys keys = {{"maxParticles", 10},       {"duration", -1},          {"emitterType", 0},
                 {"angle", 90},              {"speed", 0},              {"particleLifespan", 1},
                 {"startParticleSize", 8},   {"finishParticleSize", 8}, {"startColorRed", 1},
                 {"startColorGreen", 1},     {"startColorBlue", 1},     {"startColorAlpha", 1},
                 {"finishColorRed", 1},      {"finishColorGreen", 1},   {"finishColorBlue", 1},
                 {"finishColorAlpha", 1},    {"blendFuncSource", 770},  {"blendFuncDestination", 771}};
    // Replaces a default, or adds a key that has none, such as gravityx.
    for (const auto& [key, value] : overrides) keys[key] = value;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // std::to_string writes six decimals, so a lifespan of 0.001 survives as 0.001000, while a
    // value below half a millionth would become zero.
    for (const auto& [key, value] : keys) xml += "<key>" + key + "</key><real>" + std::to_string(value) + "</real>\n";
    xml += "<key>textureFileName</key><string>" + texture + "</string>\n</dict>\n</plist>\n";
    return xml;
}

// An 8x8 texture, opaque white in its top half and transparent below, so a flipped texture shows.
Image halfTexture() {
    // All pixels start as transparent black; the loop fills rows 0 to 3 and leaves rows 4 to 7
    // alone.
    Image image{8, 8, std::vector<uint8_t>(8 * 8 * 4, 0)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = image.pixel(x, y);
            // White at full alpha has the same bytes with or without premultiplied alpha, so the
            // test image does not depend on that choice.
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    return image;
}

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string failure;
        // Emitter files name their texture as plain dot.png, so it has to lie in fx/ beside them.
        m_dir.write("fx/dot.png", ImageDecoder::encodePng(halfTexture(), failure));
        SceneManager::instance().setRenderer(&m_renderer);
        m_scene = runScene();
    }
    void TearDown() override {
        // The scene manager outlives the fixture and would otherwise keep a pointer to the
        // destroyed m_renderer.
        SceneManager::instance().setRenderer(nullptr);
        EngineTest::TearDown();
        // The cache outlives the test as well, so it is emptied and the next test loads its own
        // dot.png.
        TextureCache::instance().removeAll();
    }

    // Writes an emitter file next to the fixture texture and returns its asset name.
    std::string writeEmitter(const Keys& overrides) {
        // A new name for each file keeps a case from meeting data loaded earlier under the same
        // name.
        const std::string name = "fx/" + TempAssetDir::uniqueName("emitter", ".plist");
        m_dir.write(name, plistText(overrides, "dot.png"));
        return name;
    }

    // A system from the file, added to the parent (the scene when none is given).
    ParticleSystem* addSystem(const std::string& file, Node* parent = nullptr) {
        ParticleSystem* system = ParticleSystem::create(file);
        (parent ? parent : m_scene)->addChild(system);
        // The tree keeps the system alive, so the pointer must not be used once the system has
        // left its parent.
        return system;
    }

    TempAssetDir m_dir;
    RecordingRenderer m_renderer;
    Scene* m_scene = nullptr;
};

TEST_F(ParticleSystemTest, EmitsMaxParticlesPerLifespanEverySecondUntilTheDurationEnds) {
    struct Case {
        double maxParticles, lifespan, duration;
        int frames;
        int alive;
        bool active;
    };
    // Births per second are maxParticles divided by the lifespan. At 60 per second, 90 frames
    // bring 90 births, of which the first 30 have died. At 200 per second, 15 frames are a quarter
    // of a second and give 50. A duration of 0.51 s allows 30.6 births, so the 31st does not
    // happen.
    const Case cases[] = {
        {60, 1, -1, 30, 30, true},    // one per frame
        {60, 1, -1, 90, 60, true},    // the oldest die as fast as new ones are born
        {10, 2, -1, 60, 5, true},     // a slow rate: 5 per second
        {100, 0.5, -1, 15, 50, true}, // several per frame: 200 per second
        {60, 1, 0.5, 45, 30, false},  // emission stops with the duration
        {60, 1, 0.5, 120, 0, false},  // and the last ones die a lifespan later
        {60, 1, 0.51, 45, 30, false}, // a duration ending mid-frame emits for its part of the frame only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxParticles << " per " << c.lifespan << " s, " << c.frames << " frames");
        ParticleSystem* system = addSystem(writeEmitter(
            {{"maxParticles", c.maxParticles}, {"particleLifespan", c.lifespan}, {"duration", c.duration}}));
        frames(c.frames);
        EXPECT_EQ(system->particleCount(), c.alive);
        EXPECT_EQ(system->isActive(), c.active);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TheParticleCountIsCappedWhateverTheFileOrCallerAsks) {
    struct Case {
        double maxParticles;
        int total;
    };
    // The rows sit below the limit, on it, one above it and far above it. 2000000000 still fits a
    // 32-bit int, so it tests the cap and not an overflow.
    const Case cases[] = {{400, 400},
                          {ParticleSystem::kMaxParticles, ParticleSystem::kMaxParticles},
                          {ParticleSystem::kMaxParticles + 1.0, ParticleSystem::kMaxParticles},
                          {2000000000, ParticleSystem::kMaxParticles}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxParticles);
        ParticleSystem* system =
            addSystem(writeEmitter({{"maxParticles", c.maxParticles}, {"particleLifespan", 0.001}}));
        EXPECT_EQ(system->totalParticles(), c.total);
        frames(2);
        // An upper bound is enough here, because these particles live for much less than a frame.
        EXPECT_LE(system->particleCount(), c.total);
        // The setter has to clamp by itself, as this value does not come through the file.
        system->setTotalParticles(2000000000);
        EXPECT_EQ(system->totalParticles(), ParticleSystem::kMaxParticles);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AParticleDiesWhenItsLifespanHasPassedSinceItWasDue) {
    struct Case {
        double maxParticles, lifespan, duration;
        int bornFrame, lastAliveFrame;
    };
    // The first birth is due one interval, lifespan divided by maxParticles, after the start, and
    // each duration ends before a second one. For the last row, 0.99 s is frame 59.4, so the
    // particle shows on frame 60; it dies at 1.98 s, frame 118.8, and is last seen on frame 118.
    // Counting its age from frame 60 would keep it until frame 119.
    const Case cases[] = {
        {1, 0.5, 0.6, 30, 59},  // due at 0.5 s, dies at 1.0 s
        {4, 1.0, 0.3, 15, 74},  // due at 0.25 s, dies at 1.25 s
        {1, 0.99, 1.0, 60, 118},  // due at 0.99 s, between two frames: it dies at 1.98 s, not a frame late
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lifespan " << c.lifespan << ", born on frame " << c.bornFrame);
        ParticleSystem* system = addSystem(writeEmitter(
            {{"maxParticles", c.maxParticles}, {"particleLifespan", c.lifespan}, {"duration", c.duration}}));
        // Stops one frame short of the birth, and later on the last living frame, so both changes
        // are pinned to an exact frame.
        frames(c.bornFrame - 1);
        EXPECT_EQ(system->particleCount(), 0);
        frames(1);
        EXPECT_EQ(system->particleCount(), 1);
        frames(c.lastAliveFrame - c.bornFrame);
        EXPECT_EQ(system->particleCount(), 1);
        frames(1);
        EXPECT_EQ(system->particleCount(), 0);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AFinishedAutoRemovingSystemLeavesItsParentOnceWithoutDisturbingTheWalk) {
    // One particle, born on frame 30 and dead on frame 60.
    const std::string file = writeEmitter({{"maxParticles", 1}, {"particleLifespan", 0.5}, {"duration", 0.6}});
    Node* parent = Node::create();
    m_scene->addChild(parent);
    int exits = 0;
    bool destroyed = false;
    // Built by hand because ParticleSystem::create would not give the watched subclass; the file
    // is therefore loaded in a separate step.
    auto* system = createObject<WatchedSystem>();
    system->initWithFile(file);
    system->exits = &exits;
    system->destroyed = &destroyed;
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);
    // Added behind the system so that the walk over the children reaches it after the removal. If
    // the list shifted during the walk, this node would miss a draw.
    auto* after = createObject<DrawCounter>();
    parent->addChild(after);

    frames(59);
    EXPECT_EQ(system->parent(), parent);
    // Emission ended at 0.6 s, on frame 36, but the particle is still alive, so the system has to
    // stay.
    EXPECT_FALSE(system->isActive());
    frames(1);
    // From here on the system pointer dangles, so the checks use the two variables and the parent.
    EXPECT_TRUE(destroyed);  // out of the tree and out of memory at the end of that frame
    EXPECT_EQ(exits, 1);
    ASSERT_EQ(parent->childCount(), 1u);
    EXPECT_EQ(parent->children()[0], after);
    EXPECT_EQ(after->draws, 60);  // drawn on the frame of the removal too
    frames(30);
    // A second removal in the later frames would raise this count.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(after->draws, 90);
}

TEST_F(ParticleSystemTest, ParticlesFlyAtTheirLaunchVelocityUnderGravity) {
    struct Case {
        double angle, speed, gravityX, gravityY;
        Vec2 afterOneSecond;  // displacement from the emitter
    };
    // After one second gravity has moved a particle by half its value: -100 gives -50, and a
    // launch at 100 upwards leaves 100 - 50 = 50.
    const Case cases[] = {
        {90, 0, 0, -100, {0, -50}},    // falls: y is up, so gravity pulls towards negative y
        {90, 0, 40, 0, {20, 0}},       // sideways
        {90, 100, 0, -100, {0, 50}},   // 90 degrees launches up; gravity takes half of it back
        {0, 30, 0, -100, {30, -50}},   // 0 degrees launches right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " speed " << c.speed << " gravity (" << c.gravityX
                                        << ", " << c.gravityY << ")");
        ParticleSystem* system = addSystem(writeEmitter({{"maxParticles", 1},
                                                          {"particleLifespan", 5},
                                                          {"angle", c.angle},
                                                          {"speed", c.speed},
                                                          {"gravityx", c.gravityX},
                                                          {"gravityy", c.gravityY}}));
        system->setPosition(200, 600);
        // The file alone would give 1 particle per 5 s and a first birth after 5 s. With the
        // raised rate, maxParticles of 1 still keeps a second particle from joining.
        system->setEmissionRate(60);  // born on the first frame
        // One frame for the birth, then 60 frames for one second of flight.
        frames(61);
        const std::vector<Vec2> centres = m_renderer.quadCentres();
        ASSERT_EQ(centres.size(), 1u);
        // The tolerance is tight on purpose: simple Euler steps at 60 frames per second would be
        // off by about 0.83 points under a gravity of 100.
        EXPECT_NEAR(centres[0].x, 200 + c.afterOneSecond.x, 0.05f);
        EXPECT_NEAR(centres[0].y, 600 + c.afterOneSecond.y, 0.05f);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ThePositionTypeDecidesWhetherParticlesFollowTheEmitterOrItsParent) {
    struct Case {
        ParticlePositionType type;
        Vec2 expected;  // world centre after the emitter moved by (50, 0) and its parent by (0, 30)
    };
    // The particle is born at (100, 100). Free leaves it there, Relative adds the parent's 30
    // upwards, and Grouped adds the emitter's 50 to the right as well.
    const Case cases[] = {
        {ParticlePositionType::Free, {100, 100}},
        {ParticlePositionType::Relative, {100, 130}},
        {ParticlePositionType::Grouped, {150, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Node* parent = Node::create();
        parent->setPosition(100, 100);
        m_scene->addChild(parent);
        ParticleSystem* system = addSystem(writeEmitter({{"maxParticles", 1}, {"particleLifespan", 5}}), parent);
        system->setPositionType(c.type);
        system->setEmissionRate(60);
        // The birth has to happen before anything moves. With no speed and no gravity, a later
        // change of place can come only from the nodes.
        frames(1);
        system->setPosition(50, 0);
        parent->setPosition(100, 130);
        frames(1);
        const std::vector<Vec2> centres = m_renderer.quadCentres();
        ASSERT_EQ(centres.size(), 1u);
        EXPECT_NEAR(centres[0].x, c.expected.x, 1e-3f);
        EXPECT_NEAR(centres[0].y, c.expected.y, 1e-3f);
        // Takes the system out together with its parent.
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AMovingFreeEmitterSpreadsOneFramesBirthsAlongItsPath) {
    // Four births per frame while the emitter jumps 40 points a frame: they land 10 points apart
    // between the old and the new position instead of on one spot.
    ParticleSystem* system = addSystem(writeEmitter({{"maxParticles", 240}, {"particleLifespan", 1}}));
    frames(1);
    m_renderer.calls.clear();
    system->setPosition(40, 0);
    frames(1);
    std::vector<Vec2> centres = m_renderer.quadCentres();
    ASSERT_EQ(centres.size(), 8u);
    // Quads come in order of birth: four from the first frame at the start, then the new ones at
    // 1/4, 2/4, 3/4 and all of the 40-point jump. The last is due at the very end of the frame and
    // lands on the new position.
    const float expectedX[] = {0, 0, 0, 0, 10, 20, 30, 40};
    for (size_t i = 0; i < centres.size(); ++i) EXPECT_NEAR(centres[i].x, expectedX[i], 1e-3f) << i;
}

TEST_F(ParticleSystemTest, AllParticlesGoToTheRendererInOneTintedCallWithTheFilesBlend) {
    struct Case {
        double blendDestination;
        // Three states are needed: no value keeps the blend from the file, while false forces
        // Normal even on an additive file, as in the last row.
        std::optional<bool> additiveOverride;
        BlendMode expected;
    };
    const Case cases[] = {
        {1, std::nullopt, BlendMode::Additive},   // 770/1
        {771, std::nullopt, BlendMode::Normal},   // 770/771
        {771, true, BlendMode::Additive},
        {1, false, BlendMode::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "destination " << c.blendDestination);
        ParticleSystem* system = addSystem(writeEmitter({{"maxParticles", 60},
                                                          {"blendFuncDestination", c.blendDestination},
                                                          {"startColorGreen", 0.5},
                                                          {"startColorBlue", 0.25},
                                                          {"finishColorGreen", 0.5},
                                                          {"finishColorBlue", 0.25}}));
        if (c.additiveOverride) system->setBlendAdditive(*c.additiveOverride);
        system->setColor({255, 128, 255});
        system->setOpacity(128);
        frames(10);
        // One call holds all ten particles born in ten frames, which makes 40 vertices and, at six
        // indices a quad, 60 indices.
        ASSERT_EQ(m_renderer.calls.size(), 1u);
        const RecordingRenderer::Call& call = m_renderer.calls[0];
        EXPECT_EQ(call.blend, c.expected);
        EXPECT_EQ(call.texture, system->texture());
        EXPECT_NE(call.texture, nullptr);
        ASSERT_EQ(call.vertices.size(), 40u);
        ASSERT_EQ(call.indices.size(), 60u);
        // An index past the end would make a renderer read beyond the vertex array.
        for (int index : call.indices) EXPECT_LT(static_cast<size_t>(index), call.vertices.size());
        // The particle's colour times the node's tint and opacity.
        EXPECT_EQ(call.vertices[0].color, (Color4B{255, 64, 64, 128}));
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AnUnusableFileIsNamedOnceAndGivesASystemThatDrawsNothingAndEndsAtOnce) {
    struct Case {
        const char* what;
        std::optional<std::string> content;  // nothing: the file does not exist
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"malformed", "<plist><dict><key>maxParticles</key>"},
        {"no particles", plistText({{"maxParticles", 0}}, "dot.png")},
        {"unknown emitter type", plistText({{"emitterType", 1}}, "dot.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name is made here and not by writeEmitter, because one case writes no file and the
        // log is searched for the name.
        const std::string file = TempAssetDir::uniqueName("fx/broken", ".plist");
        if (c.content) m_dir.write(file, *c.content);
        // Captures for this pass alone and starts before the first load, where the message is
        // expected.
        LogCapture log;
        ParticleSystem* system = addSystem(file);
        system->setAutoRemoveOnFinish(true);
        EXPECT_FALSE(system->isActive());
        // A second load of the same bad file must give another empty system without repeating the
        // message.
        ParticleSystem* again = addSystem(file);
        frames(1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.linesWith(file).size(), 1u);
        // The auto-removing one left (and is gone); the other stays, empty.
        ASSERT_EQ(m_scene->childCount(), 1u);
        // With nothing to wait for, the auto-removing system leaves on the first frame, while the
        // one without the flag is kept.
        EXPECT_EQ(m_scene->children()[0], again);
        frames(30);
        EXPECT_EQ(again->particleCount(), 0);
        EXPECT_TRUE(m_renderer.calls.empty());
        again->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ASeedFixesHowASystemEvolves) {
    // Angle, speed, lifespan, size, colour, rotation and source position all vary, so a different
    // seed shows up in many vertex values.
    const std::string file = writeEmitter({{"maxParticles", 40},
                                           {"angleVariance", 180},
                                           {"speed", 60},
                                           {"speedVariance", 30},
                                           {"particleLifespanVariance", 0.4},
                                           {"startParticleSizeVariance", 4},
                                           {"startColorVarianceGreen", 0.5},
                                           {"rotationStartVariance", 90},
                                           {"sourcePositionVariancex", 10},
                                           {"gravityy", -50}});
    struct Case {
        uint32_t seedA, seedB;
        bool same;
    };
    // The second row guards the first: a system that ignored its seed would pass with equal seeds
    // but fail with 7 and 8.
    const Case cases[] = {{7, 7, true}, {7, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seedA << " and " << c.seedB);
        ParticleSystem* a = addSystem(file);
        ParticleSystem* b = addSystem(file);
        // Seeded before the first frame, since births use up random numbers.
        a->setSeed(c.seedA);
        b->setSeed(c.seedB);
        frames(50);
        ASSERT_EQ(m_renderer.calls.size(), 2u);
        // Systems are drawn in the order they were added, so the first call belongs to a and the
        // second to b.
        const auto& va = m_renderer.calls[0].vertices;
        const auto& vb = m_renderer.calls[1].vertices;
        // Equal sizes are settled first, as the loop indexes both arrays by the size of one. The
        // values are compared exactly, because the same seed must repeat the same arithmetic.
        bool same = va.size() == vb.size();
        for (size_t i = 0; same && i < va.size(); ++i)
            same = va[i].pos == vb[i].pos && va[i].color == vb[i].color && va[i].u == vb[i].u && va[i].v == vb[i].v;
        EXPECT_EQ(same, c.same);
        a->removeFromParent();
        b->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, SoftwareRendererShowsTheTintedTextureUprightInTheBlend) {
    HeadlessSurface surface;
    ASSERT_TRUE(surface.ok());
    SceneManager::instance().setRenderer(surface.renderer());
    SceneManager::instance().setClearColor({0, 0, 40, 255});
    struct Case {
        double blendDestination;
        Color4B lit;  // where the texture is opaque, over the background (0, 0, 40)
    };
    // The particle's colour is (255, 64, 0). Additive blending adds the background's 40 of blue to
    // it, while normal blending at full alpha replaces the background and leaves blue at 0.
    const Case cases[] = {{1, {255, 64, 40, 255}}, {771, {255, 64, 0, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "destination " << c.blendDestination);
        // One 64-point orange particle centred on (200, 900): design y 916 is pixel row 364.
        ParticleSystem* system = addSystem(writeEmitter({{"maxParticles", 1},
                                                          {"particleLifespan", 5},
                                                          {"startParticleSize", 64},
                                                          {"finishParticleSize", 64},
                                                          {"startColorGreen", 0.25},
                                                          {"startColorBlue", 0},
                                                          {"finishColorGreen", 0.25},
                                                          {"finishColorBlue", 0},
                                                          {"blendFuncDestination", c.blendDestination}}));
        system->setPosition(200, 900);
        system->setEmissionRate(60);
        // The particle is born on the first frame and does not move, so the second shows it in the
        // same place.
        frames(2);
        const Image frame = surface.renderer()->readPixels();
        ASSERT_FALSE(frame.empty());
        auto expectPixel = [&](int x, int y, Color4B want, const char* where) {
            const uint8_t* p = frame.pixel(x, y);
            // A difference of 2 leaves room for rounding in the blend; alpha is not compared.
            EXPECT_NEAR(p[0], want.r, 2) << where;
            EXPECT_NEAR(p[1], want.g, 2) << where;
            EXPECT_NEAR(p[2], want.b, 2) << where;
        };
        // Design y runs up and pixel rows run down, hence 1280 - y. The quad reaches from 868 to
        // 932, so 916 and 884 lie in the middle of its two halves, and a flipped texture would
        // swap their results.
        expectPixel(200, 1280 - 916, c.lit, "upper half of the quad");
        expectPixel(200, 1280 - 884, {0, 0, 40, 255}, "lower half, transparent in the texture");
        // The quad ends at x = 232, so x = 300 must show plain background.
        expectPixel(300, 1280 - 900, {0, 0, 40, 255}, "beside the quad");
        system->removeFromParent();
    }
    // The clear colour belongs to the shared scene manager and would carry over into later tests.
    SceneManager::instance().setClearColor({0, 0, 0, 255});
    // Put back before surface goes out of scope, which ends the life of the renderer it lent.
    SceneManager::instance().setRenderer(&m_renderer);
}

}  // namespace
