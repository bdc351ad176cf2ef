# Takes the generated assets and the generated piece-home table from the tree named by
# TV_REUSE_ASSETS (a normal build that ran the asset generator), so a sanitizer or fuzzing tree
# needs neither the generator nor its drawing libraries.
get_filename_component(TV_REUSE_ASSETS_DIR ${TV_REUSE_ASSETS} ABSOLUTE)
set(TV_REUSED_HOMES ${TV_REUSE_ASSETS_DIR}/generated/PieceHomeTable.cpp)
if(NOT EXISTS ${TV_REUSE_ASSETS_DIR}/assets/.stamp OR NOT EXISTS ${TV_REUSED_HOMES})
  message(FATAL_ERROR "TV_REUSE_ASSETS=${TV_REUSE_ASSETS}: no generated assets there; build that tree first")
endif()
set(TV_ASSET_DIR ${TV_REUSE_ASSETS_DIR}/assets)
# The sample cross-promotion catalogue the generator writes beside the assets.
set(TV_MORE_SAMPLE_DIR ${TV_REUSE_ASSETS_DIR}/more-sample)
add_library(tv_piece_homes STATIC ${TV_REUSED_HOMES} ${CMAKE_SOURCE_DIR}/game/PieceHomeTable.h)
target_include_directories(tv_piece_homes PUBLIC ${CMAKE_SOURCE_DIR})
tv_warnings(tv_piece_homes)
