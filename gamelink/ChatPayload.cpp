/*
 * Packs chat text as NUL-terminated strings and reads them back, refusing any payload whose string
 * would run past its end.
 */
#include "gamelink/ChatPayload.h"

#include <cstring>

void ChatPayload::WriteLine(const std::string& text, std::vector<char>& out) {
    // Copies size() + 1 characters so the terminating NUL goes on the wire; a text with an inner
    // NUL comes back cut at it.
    out.insert(out.end(), text.c_str(), text.c_str() + text.size() + 1);
}

bool ChatPayload::ReadLine(const char* data, size_t size, std::string& text) {
    if (data == nullptr || std::memchr(data, '\0', size) == nullptr)
        return false;
    text = data;
    return true;
}

void ChatPayload::WriteNamed(const std::string& name, const std::string& text, std::vector<char>& out) {
    WriteLine(name, out);
    WriteLine(text, out);
}

bool ChatPayload::ReadNamed(const char* data, size_t size, std::string& name, std::string& text) {
    if (!ReadLine(data, size, name))
        return false;
    // The text starts just past the name's NUL; ReadLine found that NUL within size, so second is
    // at most size and size - second cannot wrap.
    const size_t second = name.size() + 1;
    return ReadLine(data + second, size - second, text);
}
