// Intrusive reference counting for connections and events: an object lives while a RefPtr holds it,
// so one event can be posted to many connections and a connection outlives the call that ends it.
// Counts are not atomic: the layer is used on one thread.
#pragma once

#include <cstdint>
#include <utility>

namespace rtnet {

class RefObject {
public:
    void AddRef() const { ++m_refCount; }
    void Release() const {
        if (--m_refCount == 0)
            delete this;
    }
    uint32_t GetRefCount() const { return m_refCount; }

protected:
    RefObject() = default;
    RefObject(const RefObject&) {}
    RefObject& operator=(const RefObject&) { return *this; }
    virtual ~RefObject() = default;

private:
    mutable uint32_t m_refCount = 0;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) { Acquire(); }
    RefPtr(const RefPtr& other) : m_object(other.m_object) { Acquire(); }
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : m_object(other.Get()) {
        Acquire();
    }
    ~RefPtr() { Drop(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RefPtr& other) const { return m_object == other.m_object; }

private:
    void Acquire() {
        if (m_object)
            m_object->AddRef();
    }
    void Drop() {
        if (m_object)
            m_object->Release();
    }

    T* m_object = nullptr;
};

}  // namespace rtnet
