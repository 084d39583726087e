// Seeds and regression inputs of the fuzz targets: decoding the hex form and writing a corpus.
#include "fuzz/FuzzCorpus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// One line of hex digits; "N* digits" stands for the bytes repeated N times.
bool DecodeHexLine(std::string line, std::vector<uint8_t>& bytes) {
    // The count before "*" is read as decimal; a count that does not parse gives 0, so the line
    // adds no bytes yet its digits must still be valid.
    size_t repeat = 1;
    const size_t star = line.find('*');
    if (star != std::string::npos) {
        repeat = std::strtoul(line.substr(0, star).c_str(), nullptr, 10);
        line.erase(0, star + 1);
    }
    std::vector<uint8_t> once;
    // high holds the first digit of a pair, or -1 when none is pending; blanks may fall anywhere,
    // even between the two digits of a byte.
    int high = -1;
    for (const char c : line) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        // tolower makes upper- and lower-case A to F both give 10 to 15.
        const int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = value;
            continue;
        }
        // "3* 0a ff", for example, collects 0a ff once, and the loop below appends it three times.
        once.push_back(static_cast<uint8_t>(high << 4 | value));
        high = -1;
    }
    for (size_t i = 0; i < repeat; ++i)
        bytes.insert(bytes.end(), once.begin(), once.end());
    // An odd number of digits fails, although the line's whole bytes have already been appended.
    return high < 0;
}

bool DecodeHex(const std::vector<uint8_t>& text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::string line;
    // The loop runs one step past the end so that a last line without a newline is still decoded;
    // an empty text decodes to no bytes.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') {
            line += static_cast<char>(text[i]);
            continue;
        }
        // Everything from "#" on is a note, so a line that is blank or holds only a note adds
        // nothing.
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        if (!DecodeHexLine(line, bytes))
            return false;
        line.clear();
    }
    return true;
}

}  // namespace

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool ReadRegressions(const std::filesystem::path& folder, FuzzSeeds& inputs) {
    std::vector<std::filesystem::path> files;
    // A folder that does not exist is no error and adds no inputs.
    if (!std::filesystem::is_directory(folder))
        return true;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".hex")
            files.push_back(entry.path());
    // Sorting by path makes the replay order independent of the order the directory iterator
    // yields.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::vector<uint8_t> text, bytes;
        if (!ReadFile(file, text) || !DecodeHex(text, bytes)) {
            std::fprintf(stderr, "%s: not a hex file\n", file.c_str());
            return false;
        }
        // Each input takes its file's stem as its name, so "crash-1.hex" becomes "crash-1".
        inputs.emplace_back(file.stem().string(), std::move(bytes));
    }
    return true;
}

bool WriteCorpus(const std::filesystem::path& folder, const FuzzSeeds& inputs) {
    // Each input becomes one file named after it, overwritten if present. The first failed write
    // stops the loop and returns false, leaving the files already written in place.
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : inputs) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", (folder / name).c_str());
            return false;
        }
    }
    return true;
}
