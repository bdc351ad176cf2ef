#include "engine/storage/Settings.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "engine/storage/Value.h"

namespace engine {

namespace {

// Settings are asked for from the engine thread and, through the host handover, from others;
// one lock keeps the map and the file in step.
std::mutex g_settingsLock;

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.string();
}

// The stored pairs, or nothing when the file exists but cannot be used (logged). A missing file is
// the first start and gives an empty store quietly. Temporary files a crashed write left beside
// it are never looked at.
std::map<std::string, std::string> readStore(const std::string& path) {
    FileWriter::instance().waitFor(path);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::optional<std::string> text = Files::instance().readText(path);
    if (!text) {
        logLine("cannot read settings file " + path + "; starting with no settings");
        return {};
    }
    std::optional<ValueMap> map = Files::parseValueMap(*text);
    if (!map) {
        logLine("settings file " + path + " is damaged; starting with no settings");
        return {};
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : *map) {
        switch (value.type()) {
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Real:
            case Value::Type::String:
                values[key] = value.asString();
                break;
            default:
                break;  // nested lists were not written by this store
        }
    }
    return values;
}

// XML text for a key or value. Control characters go out as character references so that a
// carriage return or a lone space comes back exactly as it went in.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                if (u < 0x20 && c != '\n' && c != '\t')
                    out += "&#" + std::to_string(u) + ";";
                else
                    out += c;
        }
    }
}

std::string serialise(const std::map<std::string, std::string>& values) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : values) {
        out += "\t<key>";
        appendEscaped(out, key);
        out += "</key>\n\t<string>";
        appendEscaped(out, value);
        out += "</string>\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

// A NUL cannot be stored in the XML file, so such text is refused rather than cut short.
bool storable(const std::string& key, const std::string& value) {
    if (key.find('\0') == std::string::npos && value.find('\0') == std::string::npos) return true;
    logLine("setting \"" + key.substr(0, key.find('\0')) +
            "\" refused: text holds a NUL character");
    return false;
}

}  // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    m_path = path.empty() ? Files::instance().writablePath() + "settings.xml" : absolutePath(path);
    m_values = readStore(m_path);
    m_open = true;
}

void Settings::ensureOpen() {
    if (m_open) return;
    m_path = Files::instance().writablePath() + "settings.xml";
    m_values = readStore(m_path);
    m_open = true;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    ensureOpen();
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

bool Settings::getBool(const std::string& key, bool fallback) {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    ensureOpen();
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : Value(it->second).asBool(fallback);
}

bool Settings::setString(const std::string& key, const std::string& value) {
    if (!storable(key, value)) return false;
    std::lock_guard<std::mutex> lock(g_settingsLock);
    ensureOpen();
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second == value) return true;
    std::optional<std::string> previous;
    if (it != m_values.end()) previous = it->second;
    m_values[key] = value;
    if (save()) return true;
    // The store keeps mirroring the file: a write that did not land leaves the old value.
    if (previous)
        m_values[key] = *previous;
    else
        m_values.erase(key);
    return false;
}

bool Settings::setBool(const std::string& key, bool value) {
    return setString(key, value ? "true" : "false");
}

bool Settings::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    ensureOpen();
    auto it = m_values.find(key);
    if (it == m_values.end()) return true;
    std::string previous = std::move(it->second);
    m_values.erase(it);
    if (save()) return true;
    m_values[key] = std::move(previous);
    return false;
}

bool Settings::save() {
    std::string text = serialise(m_values);
    return FileWriter::instance().write(m_path, text.data(), text.size());
}

}  // namespace engine
