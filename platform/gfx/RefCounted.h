// Reference counting of the layer's device objects in the manner of COM: the creator holds the first
// reference, AddRef adds one, Release drops one and deletes the object with the last.
#pragma once

#include <cstdint>

namespace gfx {

class RefCounted {
public:
    uint32_t AddRef() { return ++m_references; }
    uint32_t Release() {
        uint32_t left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

private:
    uint32_t m_references = 1;
};

}  // namespace gfx
