#pragma once
// Getting a puzzle's images ready before its scene is made: the picture, the piece masks of the
// level (all three when the shape set is drawn only as the game starts, the one set of a race),
// and the scene's own backgrounds, buttons and popups. They decode on the texture cache's worker,
// so the frame that builds the game finds them cached and only cuts the pieces.

#include <functional>
#include <string>
#include <vector>

// The shape set to make ready for a game that draws its set only when it starts: all three.
constexpr int kEveryShapeSet = -1;

// The picture's file for a picture number: a built-in picture up to 200, a photo slot above.
std::string puzzlePictureFile(int picture, const std::string& writePath);
// The piece mask ("_0") or outline guide ("_1") of a piece level 0..3 and shape set 0..2.
std::string puzzleMaskFile(int pieceLevel, int shapeSet, bool guide);
// Every image file the puzzle scene loads by name for this picture and piece level, with the
// masks of the shape set 0..2 or of every set.
std::vector<std::string> puzzleImageFiles(int picture, int pieceLevel, const std::string& writePath,
                                          int shapeSet = kEveryShapeSet);

// Starts decoding the puzzle's images on the worker; `done` runs on the engine thread when all
// are ready. The selection scene calls this when its start popup opens.
void prefetchPuzzleImages(int picture, int pieceLevel, std::function<void()> done = {});
// The flag shown for a country code: its file when the code is 1..3 letters or digits and the
// file exists, the neutral flag otherwise (a code that is a path, say).
std::string raceFlagFile(const char* country);
// The same for an online race on its shape set: the puzzle's images with that set's mask, the
// race's own and both players' flags.
void prefetchRaceImages(int picture, int pieceLevel, int shapeSet, std::function<void()> done);
// Once the puzzle scene has drawn its shape set, before it builds: holds on to its own images for
// what it builds (its popups), lets go of the picture and of its mask (the scene holds those once
// it has cut its pieces), and drops the masks and guides of the two sets it did not draw at once,
// so that they never sit in memory beside the new scene's images and the last scene's; of the
// pieces cut ahead, only the drawn set's stay.
void holdPuzzleSceneImages(int pieceLevel, int shapeSet);
