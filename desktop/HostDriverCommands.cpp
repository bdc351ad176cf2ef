#include "desktop/HostDriverCommands.h"

#include "bridge/HostEntryPoints.h"
#include "bridge/MoreEntryPoints.h"
#include "desktop/DesktopHost.h"
#include "desktop/Driver.h"
#include "engine/storage/RegularFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

namespace {

// Largest file a `host` data argument may name: well above any photo the host hands over.
constexpr size_t kMaxHostDataFile = size_t{32} << 20;

// The kinds of a Java entry point's arguments, as the driver writes them: an int, a byte[]
// holding text, a byte[] of data, or a Java String (the word "null" passes a null string).
enum class Arg { Int, Text, Data, String };

// A String argument as the entry point sees it: a null array stands for a null string.
HostText stringArg(MemoryBytes& bytes) {
    const char* chars = bytes.elements();
    if (!chars) return std::nullopt;
    return std::string(chars, static_cast<size_t>(bytes.length()));
}

struct EntryPoint {
    const char* name;
    std::vector<Arg> args;
    // Calls the entry point with the parsed ints and arrays, each in argument order.
    void (*call)(std::vector<int>& ints, std::vector<MemoryBytes>& arrays);
};

const EntryPoint kEntryPoints[] = {
    {"setCountryLangVername", {Arg::Text, Arg::Text, Arg::Text},
     [](std::vector<int>&, std::vector<MemoryBytes>& a) { hostentry::setCountryLangVername(a[0], a[1], a[2]); }},
    {"setReward", {Arg::Int}, [](std::vector<int>& i, std::vector<MemoryBytes>&) { hostentry::setReward(i[0]); }},
    {"setSavedData", {Arg::Int, Arg::Int, Arg::Data, Arg::Int},
     [](std::vector<int>& i, std::vector<MemoryBytes>& a) { hostentry::setSavedData(i[0], i[1], a[0], i[2]); }},
    {"picPngData", {Arg::Int, Arg::Data, Arg::Int},
     [](std::vector<int>& i, std::vector<MemoryBytes>& a) { hostentry::picPngData(i[0], a[0], i[1]); }},
    {"thumPngData", {Arg::Int, Arg::Data, Arg::Int},
     [](std::vector<int>& i, std::vector<MemoryBytes>& a) { hostentry::thumPngData(i[0], a[0], i[1]); }},
    {"setGooPlayMessage", {Arg::Data},
     [](std::vector<int>&, std::vector<MemoryBytes>& a) { hostentry::setGooPlayMessage(a[0]); }},
    {"setGooPlayOppInfo", {Arg::Text, Arg::Int},
     [](std::vector<int>& i, std::vector<MemoryBytes>& a) { hostentry::setGooPlayOppInfo(a[0], i[0]); }},
    {"setSelectIdx", {Arg::Int}, [](std::vector<int>& i, std::vector<MemoryBytes>&) { hostentry::setSelectIdx(i[0]); }},
    {"alarmExecute", {}, [](std::vector<int>&, std::vector<MemoryBytes>&) { hostentry::alarmExecute(); }},
    // The cross-promotion class's entry points.
    {"NativeMoreSet", {Arg::String, Arg::String, Arg::String, Arg::String, Arg::String, Arg::Int, Arg::Int},
     [](std::vector<int>& i, std::vector<MemoryBytes>& a) {
         hostentry::NativeMoreSet(stringArg(a[0]), stringArg(a[1]), stringArg(a[2]), stringArg(a[3]),
                                  stringArg(a[4]), i[0], i[1]);
     }},
    {"NativeInstallPackage", {Arg::String},
     [](std::vector<int>&, std::vector<MemoryBytes>& a) { hostentry::NativeInstallPackage(stringArg(a[0])); }},
};

std::optional<int> parseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno != 0 || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// "@PATH" (the file's bytes) or comma-separated decimal bytes, -128..255 each.
std::optional<std::vector<char>> parseData(const std::string& text, std::string& why) {
    if (!text.empty() && text[0] == '@') {
        // Only a regular file, and no more than a host array would carry: "@DIR" or "@/dev/zero"
        // is an error, not an abort or a read without end.
        const engine::FileRead file = engine::readRegularFile(text.substr(1), kMaxHostDataFile);
        if (!file.ok()) {
            why = "cannot read " + text.substr(1) + ": " + file.reason();
            return std::nullopt;
        }
        return std::vector<char>(file.bytes.begin(), file.bytes.end());
    }
    std::vector<char> bytes;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::optional<int> v = parseInt(text.substr(start, end - start));
        if (!v || *v < -128 || *v > 255) {
            why = "'" + text + "' is not @PATH or comma-separated bytes";
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*v));
        start = end + 1;
    }
    return bytes;
}

std::string hostCommand(const std::vector<std::string>& words) {
    if (words.size() < 2) return "error: host needs METHOD ARGS...";
    const EntryPoint* entry = nullptr;
    for (const EntryPoint& e : kEntryPoints)
        if (words[1] == e.name) entry = &e;
    if (!entry) return "error: host has no entry point '" + words[1] + "'";
    if (words.size() - 2 != entry->args.size())
        return "error: host " + words[1] + " takes " + std::to_string(entry->args.size()) + " arguments";
    std::vector<int> ints;
    std::vector<MemoryBytes> arrays;
    for (size_t i = 0; i < entry->args.size(); ++i) {
        const std::string& word = words[i + 2];
        switch (entry->args[i]) {
        case Arg::Int: {
            const std::optional<int> v = parseInt(word);
            if (!v) return "error: host " + words[1] + ": '" + word + "' is not an int";
            ints.push_back(*v);
            break;
        }
        case Arg::Text:
            arrays.push_back(MemoryBytes::text(word.c_str()));
            break;
        case Arg::String:
            arrays.push_back(word == "null" ? MemoryBytes() : MemoryBytes::text(word.c_str()));
            break;
        case Arg::Data: {
            std::string why;
            std::optional<std::vector<char>> bytes = parseData(word, why);
            if (!bytes) return "error: host " + words[1] + ": " + why;
            arrays.emplace_back(std::move(*bytes));
            break;
        }
        }
    }
    entry->call(ints, arrays);
    return "ok";
}

}  // namespace

void addHostDriverCommands(Driver& driver, DesktopHost& host) {
    driver.addCommand("host", hostCommand);
    driver.addCommand("hostlog", [&host](const std::vector<std::string>& args) -> std::string {
        if (args.size() != 1) return "error: hostlog takes no arguments";
        std::string out = "[";
        for (const HostCallRecord& call : host.calls()) {
            if (out.size() > 1) out += ",";
            out += hostCallJson(call);
        }
        return out + "]";
    });
}

}  // namespace desktop
