/*
 * Gives a test its own directory under the system temp path and makes it the search list of the
 * shared engine::Files instance, so a second live instance would replace the first one's list. The
 * destructor empties the list before deleting the tree.
 */
#include "TempAssetDir.h"

#include "engine/storage/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

TempAssetDir::TempAssetDir() {
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tv-render-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    m_path = pattern;
    engine::Files::instance().setSearchPaths({m_path});
}

TempAssetDir::~TempAssetDir() {
    engine::Files::instance().setSearchPaths({});
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempAssetDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path file = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write fixture " << file;
}

void TempAssetDir::write(const std::string& name, const std::string& text) const {
    write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void TempAssetDir::remove(const std::string& name) const { std::filesystem::remove(std::filesystem::path(m_path) / name); }

std::string TempAssetDir::uniqueName(const std::string& stem, const std::string& extension) {
    // One counter serves all stems: "missing" then "nowhere" with ".png" give "missing-1.png" and
    // "nowhere-2.png".
    static int counter = 0;
    return stem + "-" + std::to_string(++counter) + extension;
}
