#include "engine/core/RuntimeLibrary.h"

#include <dlfcn.h>

namespace engine {

bool RuntimeLibrary::open(const char* fileName, std::string& error) {
    m_fileName = fileName;
    // Every function is resolved now, so a library too old for the table fails here and not at
    // its first call; local, so its names never replace anyone else's.
    m_handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (m_handle) return true;
    const char* reason = dlerror();
    error = std::string("cannot open ") + fileName + (reason ? std::string(": ") + reason : std::string());
    return false;
}

void* RuntimeLibrary::address(const char* name, std::string& error) const {
    if (!m_handle) {
        error = std::string(m_fileName) + " is not open";
        return nullptr;
    }
    dlerror();
    void* found = dlsym(m_handle, name);
    if (!found) error = std::string(m_fileName) + " has no function " + name;
    return found;
}

}  // namespace engine
