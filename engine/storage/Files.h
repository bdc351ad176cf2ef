#pragma once
// File access for the game: assets are found on a search path (the asset root first), saves go
// to the writable directory. Paths that start with '/' are used as they are.

#include "engine/storage/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static Files& instance();

    // Replaces the asset search path; each entry is a directory.
    void setSearchPaths(std::vector<std::string> dirs);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }
    // The full path of an asset: an absolute path as given, else the first search directory that
    // holds the file; empty when no directory does.
    std::string fullPathForFilename(const std::string& name) const;
    // True when the asset or the absolute file exists.
    bool isFileExist(const std::string& name) const;

    // The writable directory (made absolute), always ending in '/'; created on first use.
    void setWritablePath(const std::string& dir);
    std::string writablePath() const;

    // The whole file (asset name or absolute path), or nothing when it cannot be read.
    std::optional<std::vector<uint8_t>> readAll(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

    // Reads a property-list file whose root is a dictionary; an empty map (and one log line
    // naming the file) when the file is missing or malformed.
    ValueMap readValueMap(const std::string& name) const;
    // Parses property-list text; nothing when it is malformed or its root is not a dictionary.
    static std::optional<ValueMap> parseValueMap(const std::string& xml);

private:
    Files() = default;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace engine
