// Text of both programs is 8-bit Windows-1252; the libraries beneath speak Unicode. Every conversion at
// that boundary goes through here.
#pragma once

#include <cstdint>
#include <string>

namespace sys {

// The code point of a Windows-1252 byte; 0 for the five bytes the code page leaves unassigned.
uint32_t Cp1252CodePoint(unsigned char character);

// Windows-1252 to UTF-8; unassigned bytes become U+FFFD.
std::string Cp1252ToUtf8(const std::string& text);

// UTF-8 to Windows-1252; characters the code page cannot hold are left out, as are malformed sequences.
std::string Utf8ToCp1252(const std::string& utf8);

}  // namespace sys
