/*
 * Applies singleClear's outcome to the progress tables, writing only the files whose data changed.
 */
#include "game/ClearSaves.h"

#include "app/GameGlobals.h"
#include "app/RubyCount.h"
#include "app/SaveFiles.h"

SingleClear storeSingleClear(int index, bool spin, bool noGrid) {
    const SingleClear clear = singleClear({ex_cGameRubyInfo[index], ex_cStarInfo[index]}, spin, noGrid);
    if (clear.rubies > 0) {
        ex_cGameRubyInfo[index] = clear.after.bonus;
        ex_nRuby = addRubies(ex_nRuby, clear.rubies);
        rubyhintWrite();
        gamerubyinfoWrite();
    }
    // Tested apart from the rubies, so a clear that pays nothing can still raise a star byte
    // lagging behind its bonus byte.
    if (clear.starGain > 0) {
        ex_cStarInfo[index] = clear.after.stars;
        starinfoWrite();
    }
    return clear;
}
