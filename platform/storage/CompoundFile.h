// A structured-storage (OLE compound) file seen as a flat set of named byte streams.
// The whole file is read on open; changes are written to a temporary file that replaces the old
// one on close, so a failure never leaves a half-written file behind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace storage {

class CompoundFile {
public:
    CompoundFile() = default;
    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    // Opens the file, or creates an empty one when none exists (for reading too). An existing file
    // that is not a readable compound file is left untouched and the open fails.
    bool Open(const std::string& path, bool write);
    // Writes the added streams when open for writing; false when that failed.
    bool Close();

    bool IsOpen() const { return m_open; }
    bool IsWritable() const { return m_open && m_write; }

    // Stream names are Windows-1252.
    bool ReadStream(const std::string& name, std::vector<uint8_t>& bytes) const;
    // Adds a stream; never replaces one: false when it exists or the file is not open for writing.
    bool CreateStream(const std::string& name, const std::vector<uint8_t>& bytes);
    std::vector<std::string> StreamNames() const;

private:
    bool Load();
    bool Save() const;

    std::string m_path;
    bool m_open = false;
    bool m_write = false;
    bool m_changed = false;
    std::map<std::string, std::vector<uint8_t>> m_streams;  // by UTF-8 name
};

}  // namespace storage
