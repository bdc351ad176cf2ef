// Every piece of every generated mask, cut as the scene cuts it, lies at home exactly where the
// home-position table (compiled into the game) says: the table and the masks belong together.

#include "BuildInfo.h"
#include "app/GameGlobals.h"
#include "engine/render/ImageDecoder.h"
#include "engine/storage/Files.h"
#include "game/PieceCutter.h"
#include "game/PieceHomeTable.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(PieceHomes, EveryPieceOfEveryMaskCutsToItsTableEntry) {
    engine::Files::instance().setSearchPaths({TILVANOR_ASSET_DIR});
    for (int level = 0; level < 4; ++level) {
        const int side = g_cPicRowCol[level];
        for (int set = 0; set < 3; ++set) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%d_0.webp", g_szPicType[level], set + 1);
            SCOPED_TRACE(name);
            const auto mask = engine::ImageDecoder::decodeFile(name);
            ASSERT_TRUE(mask.has_value());
            const PixelView view{mask->width, mask->height, mask->rgba.data(), mask->rgba.size()};
            // The mask stands in for the picture: the boxes do not depend on the picture.
            const std::vector<_PieceInfo> pieces = cutPieces(view, view, side);
            ASSERT_EQ(pieces.size(), static_cast<size_t>(side * side));
            for (int k = 0; k < side * side; ++k) {
                const PieceHome cut = boxHome(pieces[static_cast<size_t>(k)]);
                const PieceHome& table = pieceHome(level, set, k);
                EXPECT_FLOAT_EQ(cut.x, table.x) << "piece " << k;
                EXPECT_FLOAT_EQ(cut.y, table.y) << "piece " << k;
            }
        }
    }
    // The top-left piece of side 3, set 0 has one tab, pointing right: 30 right of its cell centre.
    EXPECT_FLOAT_EQ(pieceHome(0, 0, 0).x, 170);
    EXPECT_FLOAT_EQ(pieceHome(0, 0, 0).y, 860);
}
