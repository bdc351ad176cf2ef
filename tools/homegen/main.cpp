// homegen OUTFILE: writes the piece home-position table (C++ source) that the game library
// compiles, produced by cutting every piece mask in memory.

#include "masks/HomeTableWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: homegen OUTFILE\n");
        return 2;
    }
    const std::filesystem::path path = argv[1];
    const std::string source = assetgen::homeTableSource();
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << source;
    if (!out) {
        std::fprintf(stderr, "homegen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
