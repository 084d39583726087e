// Typed text arrives from SDL as UTF-8; the programs read characters in Windows-1252.
#pragma once

#include <string>

namespace win {

// Characters that Windows-1252 cannot hold are left out, as are malformed sequences.
std::string Utf8ToCp1252(const std::string& utf8);

}  // namespace win
