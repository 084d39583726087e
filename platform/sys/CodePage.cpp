/*
 * Converts between Windows-1252 bytes and UTF-8. A 32-entry table covers the bytes 0x80 to 0x9F,
 * and every other byte equals its code point. Cp1252ToUtf8 maps each byte through Cp1252CodePoint
 * and AppendUtf8. Utf8ToCp1252 decodes each sequence and maps it back through ToCp1252.
 */
#include "platform/sys/CodePage.h"

namespace sys {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr uint16_t kHighBlock[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one, two or three bytes, which covers every code point below U+10000. Example: U+00E9
// gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// 0 when the code point has no byte in the code page.
unsigned char ToCp1252(uint32_t codePoint) {
    // Bytes 0x00 to 0x7F and 0xA0 to 0xFF equal their code points, so only the 0x80 block needs
    // the search; the zero test below keeps unassigned slots from matching code point 0.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighBlock[i] != 0 && kHighBlock[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// Length of the sequence that starts with this byte, 0 for a byte that cannot start one.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

}  // namespace

uint32_t Cp1252CodePoint(unsigned char character) {
    return character >= 0x80 && character < 0xA0 ? kHighBlock[character - 0x80] : character;
}

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const uint32_t cp = Cp1252CodePoint(c);
        // A real NUL byte stays NUL; only a byte whose table entry is 0 becomes U+FFFD.
        AppendUtf8(out, cp != 0 || c == 0 ? cp : 0xFFFD);
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = SequenceLength(lead);
        // An invalid lead byte, or a sequence cut off by the end of the text, is skipped one byte
        // at a time.
        if (length == 0 || i + length > utf8.size()) {
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Example: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, which ToCp1252
        // returns unchanged.
        uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // On a bad continuation byte only the lead is skipped, so the following byte is tried as a
        // new lead.
        i += valid ? length : 1;
        if (!valid)
            continue;
        const unsigned char byte = ToCp1252(codePoint);
        if (byte != 0)
            out += static_cast<char>(byte);
    }
    return out;
}

}  // namespace sys
