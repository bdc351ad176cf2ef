#include "game/PieceCutAhead.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/core/EngineThread.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/BoardGround.h"
#include "game/PuzzlePrefetch.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int kShapeSets = 3;

// What one call of cutPuzzleAhead has made so far. The textures are held so that the pixels the
// workers read stay alive and unchanged; their revisions tell whether they still are.
struct Ahead {
    uint64_t generation = 0;
    int side = 0;
    engine::RefPtr<engine::Texture> picture;
    uint32_t pictureRevision = 0;
    std::array<engine::RefPtr<engine::Texture>, kShapeSets> masks;
    std::array<uint32_t, kShapeSets> maskRevisions{};
    std::array<std::optional<std::vector<_PieceInfo>>, kShapeSets> pieces;
    std::optional<std::vector<uint8_t>> ground;
    int groundSide = 0;
    // Work of this generation still on its way (the decodes count as one), and who waits for it.
    int outstanding = 0;
    std::function<void()> done;
};

Ahead& ahead() {
    static Ahead state;
    return state;
}

uint64_t& generation() {
    static uint64_t counter = 0;
    return counter;
}

// One piece of the generation's work has arrived; the last one tells whoever waits.
void arrivedOne(uint64_t gen) {
    Ahead& state = ahead();
    if (state.generation != gen || --state.outstanding > 0) return;
    if (std::function<void()> done = std::move(state.done)) {
        state.done = nullptr;
        done();
    }
}

size_t& engineCuts() {
    static size_t count = 0;
    return count;
}

// Cuts along one mask on a worker. The worker's own captures are plain data and a shared result;
// the held textures travel only in the engine-thread call-back, which also releases them.
void queueCut(uint64_t gen, int shape, engine::RefPtr<engine::Texture> picture, engine::RefPtr<engine::Texture> mask,
              int side) {
    auto result = std::make_shared<std::vector<_PieceInfo>>();
    const PixelView pictureView = pixelViewOf(picture->image()), maskView = pixelViewOf(mask->image());
    engine::TextureCache::instance().runOnWorker(
        [result, pictureView, maskView, side] { *result = cutPieces(pictureView, maskView, side); },
        [result, gen, shape, picture = std::move(picture), mask = std::move(mask)] {
            Ahead& state = ahead();
            if (state.generation != gen) return;
            if (state.masks[static_cast<size_t>(shape)] == mask)
                state.pieces[static_cast<size_t>(shape)] = std::move(*result);
            arrivedOne(gen);
        });
}

void queueGround(uint64_t gen, int side) {
    auto result = std::make_shared<std::vector<uint8_t>>();
    engine::TextureCache::instance().runOnWorker(
        [result, side] { *result = boardGroundPixels(side, kBoardGroundShade); },
        [result, gen, side] {
            Ahead& state = ahead();
            if (state.generation != gen) return;
            state.ground = std::move(*result);
            state.groundSide = side;
            arrivedOne(gen);
        });
}

// The images are in: holds them and starts a cut along each usable mask.
void startCuts(uint64_t gen, int side, engine::Texture* picture,
               const std::array<engine::Texture*, kShapeSets>& masks) {
    Ahead& state = ahead();
    if (state.generation != gen || !picture) return;
    state.side = side;
    state.picture = picture;
    state.pictureRevision = picture->revision();
    for (int shape = 0; shape < kShapeSets; ++shape) {
        engine::Texture* mask = masks[static_cast<size_t>(shape)];
        // A refused pair is left to the scene, which says why.
        if (!mask || !cutRefusal(pixelViewOf(picture->image()), pixelViewOf(mask->image()), side).empty()) continue;
        state.masks[static_cast<size_t>(shape)] = mask;
        state.maskRevisions[static_cast<size_t>(shape)] = mask->revision();
        ++state.outstanding;
        queueCut(gen, shape, state.picture, state.masks[static_cast<size_t>(shape)], side);
    }
}

}  // namespace

PixelView pixelViewOf(const engine::Image& image) {
    return {image.width, image.height, image.rgba.data(), image.rgba.size()};
}

void cutPuzzleAhead(int picture, int pieceLevel, int shapeSet, std::function<void()> done) {
    dropCutAhead();
    if (pieceLevel < 0 || pieceLevel > 3 || shapeSet < kEveryShapeSet || shapeSet >= kShapeSets) {
        if (done) engine::runOnEngineThread(std::move(done));
        return;
    }
    const uint64_t gen = ahead().generation;
    const int side = g_cPicRowCol[pieceLevel];
    // The ground and the four decodes; each cut started adds one.
    ahead().outstanding = 2;
    ahead().done = std::move(done);
    queueGround(gen, side);

    // The picture and the masks asked for, joined to the decodes a prefetch has queued; the cuts
    // start when the last of them has arrived. A set not asked for keeps no mask, so nothing is
    // cut along it and nothing of it can be taken for another set.
    const int firstShape = shapeSet == kEveryShapeSet ? 0 : shapeSet;
    const int endShape = shapeSet == kEveryShapeSet ? kShapeSets : shapeSet + 1;
    struct Arrivals {
        int remaining = 1;
        engine::Texture* picture = nullptr;
        std::array<engine::Texture*, kShapeSets> masks{};
        std::vector<engine::RefPtr<engine::Texture>> held;  // until the last one is in
    };
    auto arrivals = std::make_shared<Arrivals>();
    arrivals->remaining += endShape - firstShape;
    auto arrived = [arrivals, gen, side](engine::Texture** slot, engine::Texture* texture) {
        *slot = texture;
        if (texture) arrivals->held.emplace_back(texture);
        if (--arrivals->remaining == 0) {
            startCuts(gen, side, arrivals->picture, arrivals->masks);
            arrivals->held.clear();
            arrivedOne(gen);
        }
    };
    engine::TextureCache& cache = engine::TextureCache::instance();
    cache.addImageInBackground(puzzlePictureFile(picture, getWritePath()),
                               [arrived, arrivals](engine::Texture* t) { arrived(&arrivals->picture, t); });
    for (int shape = firstShape; shape < endShape; ++shape)
        cache.addImageInBackground(puzzleMaskFile(pieceLevel, shape, false),
                                   [arrived, arrivals, shape](engine::Texture* t) {
                                       arrived(&arrivals->masks[static_cast<size_t>(shape)], t);
                                   });
}

std::vector<_PieceInfo> puzzlePieces(const engine::Texture& picture, const engine::Texture& mask, int side) {
    Ahead& state = ahead();
    if (state.picture.get() == &picture && state.pictureRevision == picture.revision() && state.side == side) {
        for (int shape = 0; shape < kShapeSets; ++shape) {
            const size_t k = static_cast<size_t>(shape);
            if (state.masks[k].get() != &mask || state.maskRevisions[k] != mask.revision() || !state.pieces[k])
                continue;
            std::vector<_PieceInfo> pieces = std::move(*state.pieces[k]);
            state.pieces[k].reset();
            return pieces;
        }
    }
    ++engineCuts();
    return cutPieces(pixelViewOf(picture.image()), pixelViewOf(mask.image()), side);
}

std::vector<uint8_t> puzzleBoardGround(int side) {
    Ahead& state = ahead();
    if (state.ground && state.groundSide == side) {
        std::vector<uint8_t> ground = std::move(*state.ground);
        state.ground.reset();
        return ground;
    }
    return boardGroundPixels(side, kBoardGroundShade);
}

void keepCutAheadOf(int shapeSet) {
    Ahead& state = ahead();
    for (int shape = 0; shape < kShapeSets; ++shape) {
        if (shape == shapeSet) continue;
        state.masks[static_cast<size_t>(shape)].reset();
        state.pieces[static_cast<size_t>(shape)].reset();
    }
}

void dropCutAhead() {
    // Whoever waited for what is let go here goes on at the next drain, not inside this call.
    if (std::function<void()> done = std::move(ahead().done)) engine::runOnEngineThread(std::move(done));
    // A new generation: cuts still on the workers find it changed and are let go on arrival.
    ahead() = Ahead{};
    ahead().generation = ++generation();
}

size_t enginePieceCuts() {
    return engineCuts();
}
