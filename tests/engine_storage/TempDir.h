#pragma once
// A fresh directory per test under the system temp directory, removed with everything in it when
// the test ends, plus small helpers to put files in it and read them back.

#include <unistd.h>

#include "engine/storage/FileWriter.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TempDir {
    std::filesystem::path path;

    TempDir() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("tilvanor-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        engine::FileWriter::instance().flush();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& name) const { return (path / name).string(); }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path p = path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    // What is on the disk, once the saves still queued are written.
    static std::string read(const std::string& file) {
        engine::FileWriter::instance().flush();
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Names of the entries in a directory of the temp tree, sorted.
    std::vector<std::string> list(const std::string& sub = "") const {
        engine::FileWriter::instance().flush();
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path / sub))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
