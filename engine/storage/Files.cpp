#include "engine/storage/Files.h"

#include "engine/storage/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Larger files are not game data; refusing them keeps a bad path from exhausting memory.
constexpr off_t kMaxFileSize = off_t{256} << 20;
// Deeper nesting is not a real property list; the limit keeps the recursive reader's stack small.
constexpr int kMaxPlistDepth = 64;

bool isUsableName(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& path) {
    // A save still on its way to the disk already counts as there.
    FileWriter::instance().waitFor(path);
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// Where saves go when the runner has not chosen a directory: the user's data directory.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return withTrailingSlash(xdg) + "tilvanor/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return withTrailingSlash(home) + ".local/share/tilvanor/";
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    return withTrailingSlash(ec ? std::string("/tmp") : tmp.string()) + "tilvanor/";
}

template <typename Bytes>
std::optional<Bytes> readFile(const std::string& path) {
    FileWriter::instance().waitFor(path);
    // Non-blocking so that a FIFO of that name is refused below instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    if (st.st_size > kMaxFileSize) {
        ::close(fd);
        logOnce("file too large to read: " + path);
        return std::nullopt;
    }
    Bytes out;
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // The size is a hint only: the file may shrink or grow while it is read, so read until the end.
    for (;;) {
        if (got == out.size()) {
            if (out.size() >= static_cast<size_t>(kMaxFileSize)) break;
            out.resize(out.size() + 4096);
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

bool isBlank(const char* s) {
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
    return true;
}

std::string trimmed(const std::string& s) {
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The text of an element that may hold only text (and CDATA); nothing when it has child elements.
std::optional<std::string> textOf(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            return std::nullopt;
    }
    return text;
}

std::optional<Value> parseValue(const pugi::xml_node& node, int depth);

// Container children must be elements; stray non-blank text means the file is not a plist.
bool onlyElementsInside(const pugi::xml_node& node) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) continue;
        if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
            isBlank(child.value()))
            continue;
        return false;
    }
    return true;
}

std::optional<ValueMap> parseDict(const pugi::xml_node& node, int depth) {
    if (depth > kMaxPlistDepth || !onlyElementsInside(node)) return std::nullopt;
    ValueMap map;
    for (pugi::xml_node key = node.first_child(); key; key = key.next_sibling()) {
        if (key.type() != pugi::node_element) continue;
        if (std::string_view(key.name()) != "key") return std::nullopt;
        std::optional<std::string> name = textOf(key);
        pugi::xml_node valueNode = key.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element)
            valueNode = valueNode.next_sibling();
        if (!name || !valueNode) return std::nullopt;
        std::optional<Value> value = parseValue(valueNode, depth + 1);
        if (!value) return std::nullopt;
        map[*name] = std::move(*value);
        key = valueNode;
    }
    return map;
}

std::optional<long long> parseInteger(const std::string& text) {
    std::string s = trimmed(text);
    if (s.size() > 1 && s[0] == '+') s.erase(0, 1);
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseReal(const std::string& text) {
    std::string s = trimmed(text);
    if (s.size() > 1 && s[0] == '+') s.erase(0, 1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<Value> parseValue(const pugi::xml_node& node, int depth) {
    std::string_view tag = node.name();
    if (tag == "dict") {
        std::optional<ValueMap> map = parseDict(node, depth);
        if (!map) return std::nullopt;
        return Value(std::move(*map));
    }
    if (tag == "array") {
        if (depth > kMaxPlistDepth || !onlyElementsInside(node)) return std::nullopt;
        ValueVector items;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            std::optional<Value> item = parseValue(child, depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }

    std::optional<std::string> text = textOf(node);
    if (!text) return std::nullopt;
    if (tag == "string") return Value(std::move(*text));
    if (tag == "true") return Value(true);
    if (tag == "false") return Value(false);
    if (tag == "integer") {
        std::optional<long long> v = parseInteger(*text);
        if (!v) return std::nullopt;
        return Value(*v);
    }
    if (tag == "real") {
        std::optional<double> v = parseReal(*text);
        if (!v) return std::nullopt;
        return Value(*v);
    }
    // Dates stay the text they were written as; nothing in the game computes with them.
    if (tag == "date") return Value(trimmed(*text));
    // Data stays base64 text, with the line breaks and indentation of the file taken out.
    if (tag == "data") {
        std::string b64;
        for (char c : *text)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') b64 += c;
        return Value(std::move(b64));
    }
    return std::nullopt;
}

}  // namespace

// The paths are set once at start-up on the engine thread; after that the lookups and reads are
// const and may run on the texture loader's workers at the same time.
Files& Files::instance() {
    static Files files;
    return files;
}

void Files::setSearchPaths(std::vector<std::string> dirs) { m_searchPaths = std::move(dirs); }

std::string Files::fullPathForFilename(const std::string& name) const {
    if (!isUsableName(name)) return {};
    if (name.front() == '/') return name;
    for (const std::string& dir : m_searchPaths) {
        std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool Files::isFileExist(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    return !path.empty() && isRegularFile(path);
}

void Files::setWritablePath(const std::string& dir) {
    // Kept absolute: a relative directory would be looked up under the asset search paths by every
    // reader that resolves names (the texture cache among them), and its files never found.
    std::error_code ec;
    const std::filesystem::path absolute = dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir, ec);
    m_writablePath = dir.empty() ? std::string() : withTrailingSlash(ec ? dir : absolute.string());
}

std::string Files::writablePath() const {
    std::string dir = m_writablePath.empty() ? defaultWritablePath() : m_writablePath;
    // Creating it on every ask is one stat when it exists, and it also heals a directory that was
    // removed while the game ran.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) logOnce("cannot create writable directory " + dir + ": " + ec.message());
    return dir;
}

std::optional<std::vector<uint8_t>> Files::readAll(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFile<std::vector<uint8_t>>(path);
}

std::optional<std::string> Files::readText(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFile<std::string>(path);
}

ValueMap Files::readValueMap(const std::string& name) const {
    std::optional<std::string> text = readText(name);
    if (!text) {
        logLine("cannot read property list " + name);
        return {};
    }
    std::optional<ValueMap> map = parseValueMap(*text);
    if (!map) {
        logLine("malformed property list " + name);
        return {};
    }
    return std::move(*map);
}

std::optional<ValueMap> Files::parseValueMap(const std::string& xml) {
    pugi::xml_document doc;
    // A string that is nothing but white space must keep it; elsewhere blank text is layout.
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                        pugi::encoding_auto);
    if (!result) return std::nullopt;

    pugi::xml_node root;
    for (pugi::xml_node child : doc.children()) {
        if (child.type() != pugi::node_element) continue;
        if (root) return std::nullopt;  // more than one top-level element
        root = child;
    }
    if (!root) return std::nullopt;
    pugi::xml_node dict = root;
    if (std::string_view(root.name()) == "plist") {
        if (!onlyElementsInside(root)) return std::nullopt;
        dict = pugi::xml_node();
        for (pugi::xml_node child : root.children()) {
            if (child.type() != pugi::node_element) continue;
            if (dict) return std::nullopt;
            dict = child;
        }
    }
    if (!dict || std::string_view(dict.name()) != "dict") return std::nullopt;
    return parseDict(dict, 0);
}

}  // namespace engine
