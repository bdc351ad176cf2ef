#pragma once
// Reads the top-level <dict> of an XML property list into key -> (value element name, text),
// for checking generated plists. Repeated keys are collected so a test can refuse them.

#include "Encode.h"

#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

namespace assetgen_test {

struct PlistValue {
    std::string type;  // "real", "integer", "string", "dict", ...
    std::string text;
};

struct PlistDict {
    bool parsed = false;
    std::map<std::string, PlistValue> values;
    std::vector<std::string> repeatedKeys;
};

inline PlistDict readPlistDict(const assetgen::Bytes& bytes) {
    PlistDict out;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return out;
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return out;
    out.parsed = true;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        const std::string name = key.text().get();
        if (out.values.count(name)) out.repeatedKeys.push_back(name);
        out.values[name] = {value.name(), value.text().get()};
    }
    return out;
}

}  // namespace assetgen_test
