#pragma once
// Intrusive reference counting for engine objects. A new object starts with one reference owned
// by its creator; `create` functions hand it to the autorelease pool, which drops that reference
// at the end of the frame unless someone retained the object meanwhile.

#include <cassert>
#include <cstddef>
#include <new>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Adds one reference.
    void retain() { ++m_refCount; }
    // Drops one reference and deletes the object when it was the last.
    void release();
    // Queues one release for the end of the current frame and returns this object.
    Ref* autorelease();
    // Number of references held now.
    int referenceCount() const { return m_refCount; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int m_refCount = 1;
};

// Releases every queued object; the scene manager calls it once at the end of each frame.
void drainAutoreleasePool();

// A strong pointer to a Ref object, for members and lists that hold a reference.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_p(p) {
        if (m_p) m_p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(m_p, nullptr)) p->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(m_p, o.m_p); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const RefPtr& o) const { return m_p == o.m_p; }
    bool operator==(const T* p) const { return m_p == p; }

private:
    T* m_p = nullptr;
};

// Allocates T, runs its init(args...) step and returns it autoreleased, or nullptr when init fails.
template <typename T, typename... Args>
T* createObject(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (!obj) return nullptr;
    if (!obj->init(std::forward<Args>(args)...)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace engine
