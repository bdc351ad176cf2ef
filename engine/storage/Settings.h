#pragma once
// The stored key-value settings (text and bool) kept in one file in the writable directory. Every
// change rewrites the file through the background writer, crash-safely: a reader sees the old
// file or the new one, never half.

#include <map>
#include <string>

namespace engine {

class Settings {
public:
    static Settings& instance();

    // Points the store at a file (tests and the runner call this; the default is
    // "<writable path>settings.xml" on first use). Reads it at once.
    void open(const std::string& path);

    std::string getString(const std::string& key, const std::string& fallback = "");
    bool getBool(const std::string& key, bool fallback = false);
    // Each setter hands the rewritten file to the background writer before it returns; false when
    // it could not (a fault armed by a test, a missing folder); a later disk failure is logged.
    bool setString(const std::string& key, const std::string& value);
    bool setBool(const std::string& key, bool value);
    bool remove(const std::string& key);

private:
    Settings() = default;
    void ensureOpen();
    bool save();
    std::string m_path;
    std::map<std::string, std::string> m_values;
    bool m_open = false;
};

}  // namespace engine
