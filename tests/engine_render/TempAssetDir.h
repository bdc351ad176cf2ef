#pragma once
// A fresh directory for one test, made the only asset search directory while it lives and
// removed with everything in it afterwards.

#include <cstdint>
#include <string>
#include <vector>

class TempAssetDir {
public:
    TempAssetDir();
    ~TempAssetDir();
    TempAssetDir(const TempAssetDir&) = delete;
    TempAssetDir& operator=(const TempAssetDir&) = delete;

    const std::string& path() const { return m_path; }
    // Writes the bytes to a file under the directory (folders are made as needed).
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void write(const std::string& name, const std::string& text) const;
    void remove(const std::string& name) const;
    // A file name no earlier call in this process gave, for checks of once-per-process log
    // lines that must also hold when the tests are repeated in one run.
    static std::string uniqueName(const std::string& stem, const std::string& extension);

private:
    std::string m_path;
};
