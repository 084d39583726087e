/*
 * Reads resources as named streams of one compound file, opening it read-only on first use, and
 * copies loose files into it on request. Import reopens the file for writing, and later reads go
 * through that same open file.
 */
#include "lobby/gui/ResourceStorage.h"

#include <fstream>
#include <iterator>

namespace lobby {

namespace {

// An empty loose file counts as missing, and so does a read error.
bool ReadLooseFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && !bytes.empty();
}

}  // namespace

bool ResourceStorage::Open(bool write) {
    // Any open file is closed first, so the mode always follows the last successful Open.
    Close();
    if (!m_storage.Open(m_fileName, write))
        return false;
    m_write = write;
    return true;
}

void ResourceStorage::Close() {
    m_storage.Close();
    m_write = false;
}

bool ResourceStorage::ReadBytes(const std::string& name, std::vector<uint8_t>& bytes) {
    // A read on a closed file opens it read-only; a failed open reads as a missing stream.
    if (!m_storage.IsOpen() && !Open(false))
        return false;
    return m_storage.ReadStream(name, bytes);
}

draw2d::Image ResourceStorage::ReadImage(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(name, bytes))
        return draw2d::Image();
    return draw2d::Image::FromMemory(bytes.data(), bytes.size());
}

bool ResourceStorage::ReadFont(draw2d::FontCollection& fonts, const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(name, bytes) || bytes.empty())
        return false;
    return fonts.AddMemoryFont(bytes.data(), bytes.size());
}

bool ResourceStorage::ReadText(const std::string& name, std::string& text) {
    text.clear();
    std::vector<uint8_t> bytes;
    if (!ReadBytes(name, bytes) || bytes.empty())
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

void ResourceStorage::Import(const std::string& folder, const std::string& name) {
    // Open(true) also closes a read-only handle; if that open fails, nothing is imported.
    if (!m_write && !Open(true))
        return;
    // The loose file is read first: a stream is added only with the file's whole content, so a
    // missing file cannot leave an empty stream that would hide the file once it appears.
    std::vector<uint8_t> bytes;
    if (!ReadLooseFile(folder + name, bytes))
        return;
    m_storage.CreateStream(name, bytes);
}

}  // namespace lobby
