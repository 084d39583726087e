// Chat lines on the link (code 136): from the module a text with its NUL, to the module the sender's
// name and the text, each with its NUL.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ChatPayload {
public:
    static void WriteLine(const std::string& text, std::vector<char>& out);
    // The text up to its NUL; false when the payload holds no NUL.
    static bool ReadLine(const char* data, size_t size, std::string& text);

    static void WriteNamed(const std::string& name, const std::string& text, std::vector<char>& out);
    // False unless both NULs lie inside the payload.
    static bool ReadNamed(const char* data, size_t size, std::string& name, std::string& text);
};
