#include "engine/core/Ref.h"

#include <vector>

namespace engine {

namespace {
// Only the engine thread creates and autoreleases engine objects.
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

void Ref::release() {
    assert(m_refCount > 0);
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    pool().push_back(this);
    return this;
}

void drainAutoreleasePool() {
    // Releasing may destroy objects whose destructors autorelease others; loop until empty.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* r : batch) r->release();
    }
}

}  // namespace engine
