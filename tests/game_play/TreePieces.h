#pragma once
// What end-to-end tests read about puzzle pieces from the driver's `tree` reply, and how they
// write points into driver commands.

#include <json/json.h>

#include <string>
#include <vector>

struct Piece {
    int tag;
    float x, y, rot;
    bool inTray;  // scaled for the tray and on the tray line
};

// Every piece of the layer: the layer's tagged sprites on textures of their own (no file; the
// whole picture, which may share a piece's tag, is drawn from its file).
std::vector<Piece> piecesInTree(const Json::Value& tree);

// "X Y" with three decimals, for down/move/up/drag.
std::string point(float x, float y);
