#include "gamelink/InitialData.h"

#include <cstring>

// Builds the start-up record's default and copies player names into and out of its fixed 16-byte
// fields.
InitialData InitialData::ModuleDefault() {
    InitialData data;
    std::memset(&data, 0, sizeof data);
    data.Reserved = 1;
    return data;
}

void InitialData::SetName(char (&field)[NameSize], const std::string& name) {
    std::memset(field, 0, NameSize);
    // A name of 16 or more characters fills the field, and the next line then turns its last byte
    // into NUL, keeping 15 characters.
    std::memcpy(field, name.data(), name.size() < NameSize ? name.size() : NameSize);
    field[NameSize - 1] = '\0';
}

std::string InitialData::GetName(const char (&field)[NameSize]) {
    const void* end = std::memchr(field, '\0', NameSize);
    return std::string(field, end ? static_cast<const char*>(end) - field : NameSize);
}
