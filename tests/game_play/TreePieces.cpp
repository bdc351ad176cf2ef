/*
 * Picks the puzzle pieces out of a parsed `tree` reply and formats points for driver commands; the
 * two functions share no state.
 */
#include "TreePieces.h"

#include <cstdio>

std::vector<Piece> piecesInTree(const Json::Value& tree) {
    std::vector<Piece> out;
    for (const auto& n : tree["nodes"]) {
        const int tag = n["tag"].asInt();
        if (n["parent"].asInt() != 0 || n["type"].asString() != "Sprite" || tag < 0 || !n["src"].asString().empty())
            continue;
        // The comparison with 150 is exact, so a full-size piece at that height counts as on the
        // board.
        out.push_back({tag, n["x"].asFloat(), n["y"].asFloat(), n["rot"].asFloat(),
                       n["y"].asFloat() == 150 && n["sx"].asFloat() != 1});
    }
    return out;
}

std::string point(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f", static_cast<double>(x), static_cast<double>(y));
    return text;
}
