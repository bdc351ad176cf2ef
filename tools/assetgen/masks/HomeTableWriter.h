#pragma once
// Writes the home-position table of every level and shape set as C++ source for the game
// library (the definitions behind game/PieceHomeTable.h), by cutting each mask in memory.

#include <string>

namespace assetgen {

std::string homeTableSource();

}  // namespace assetgen
