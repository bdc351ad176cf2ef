#pragma once
// Cutting a puzzle's pieces before its scene is made. While a start popup is open (the
// selection's popup 1, the title's challenge), the picture and the level's three piece masks
// decode on the texture workers; once they are in, the workers cut the picture along each mask
// (those popups draw the shape set only when the game starts) and paint the board ground of the
// level. An online race knows its shape set before it asks, so its picture is cut along that
// set's mask alone. The frame that builds the game then only turns the bitmaps into sprites.
// Everything here is for the engine thread; only the cutting runs on the workers.

#include "game/PieceCutter.h"
#include "game/PuzzlePrefetch.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
struct Image;
class Texture;
}  // namespace engine

// The cutter's view of a decoded image's pixels (they stay the image's).
PixelView pixelViewOf(const engine::Image& image);

// Cuts the pieces of the picture at the piece level 0..3 along the mask of the shape set 0..2, or
// along each set's mask for kEveryShapeSet, and paints the level's board ground, on the texture
// workers as soon as the images have decoded (their decodes are joined, never repeated). What an
// earlier call cut is let go. `done` runs on the engine thread once all of it has arrived (a
// refused or missing image, a level or set out of range cuts nothing), or at the next drain after
// it was let go before that, so a caller waiting for it always goes on.
void cutPuzzleAhead(int picture, int pieceLevel, int shapeSet, std::function<void()> done = {});

// The pieces of the decoded picture cut along the decoded mask into side x side pieces: those cut
// ahead from exactly these pixels when they have arrived (handed over once), else cut here.
std::vector<_PieceInfo> puzzlePieces(const engine::Texture& picture, const engine::Texture& mask, int side);
// The board ground for side pieces a side: the one painted ahead when it has arrived, else
// painted here.
std::vector<uint8_t> puzzleBoardGround(int side);

// Keeps only what was cut along the shape set's mask (0..2): the shape set is known.
void keepCutAheadOf(int shapeSet);
// Lets go of everything cut ahead and of the images held for it; cuts still running are dropped
// when they arrive.
void dropCutAhead();

// Cuts that puzzlePieces made on the engine thread so far, because nothing cut ahead matched.
size_t enginePieceCuts();
