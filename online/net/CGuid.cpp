/*
 * Compares, tests, creates and converts identifiers byte for byte through the platform GUID
 * helpers.
 */
#include "online/net/CGuid.h"

#include <cstring>

namespace {

const GUID NullGuid{};

}  // namespace

bool CGuid::operator==(const GUID& other) const { return std::memcmp(&m_guid, &other, sizeof(GUID)) == 0; }

bool CGuid::operator<(const GUID& other) const { return std::memcmp(&m_guid, &other, sizeof(GUID)) < 0; }

bool CGuid::IsNull() const { return *this == NullGuid; }

bool CGuid::Generate() { return sys::CreateGuid(&m_guid); }

void CGuid::ToString(std::string& out) const { out = sys::GuidToString(m_guid); }

void CGuid::FromString(const char* text) {
    if (text == nullptr) {
        Clear();
        return;
    }
    ParseGuid(text, m_guid);
}

bool ParseGuid(const char* text, GUID& out) { return sys::GuidFromString(text, &out); }

int GetBotLevel(const GUID& guid) {
    GUID rest = guid;
    // Byte 0 of Data4 is masked; if the rest is zero, that byte is the level, so an identifier
    // with only Data4[0] = 2 set gives 2.
    rest.Data4[0] = 0;
    return CGuid(rest).IsNull() ? guid.Data4[0] : 0;
}
