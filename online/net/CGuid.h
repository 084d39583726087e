// The 128-bit identifier of players, games and 3D-module links.
#pragma once

#include "platform/sys/Guid.h"

#include <string>

using GUID = sys::Guid;

class CGuid {
public:
    CGuid() = default;
    CGuid(const GUID& guid) : m_guid(guid) {}
    CGuid(const CGuid&) = default;
    CGuid& operator=(const CGuid&) = default;
    virtual ~CGuid() = default;

    bool operator==(const GUID& other) const;
    bool operator!=(const GUID& other) const { return !(*this == other); }
    // Byte-wise order of the 16 bytes as they lie in memory: the order of every map keyed by a CGuid.
    bool operator<(const GUID& other) const;

    bool IsNull() const;
    void Clear() { m_guid = GUID{}; }
    bool Generate();
    // Lower-case 8-4-4-4-12 text; `out` stays empty when the conversion fails.
    void ToString(std::string& out) const;
    // A null `text` gives the null identifier; text that does not convert leaves the identifier as it was.
    void FromString(const char* text);
    const GUID& GetGuid() const { return m_guid; }

private:
    GUID m_guid{};
};

bool ParseGuid(const char* text, GUID& out);

// The level of a computer opponent's reserved identifier (all zero but Data4 byte 0); 0 for any other.
int GetBotLevel(const GUID& guid);
