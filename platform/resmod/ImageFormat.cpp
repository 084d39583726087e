// Only what a data-file load needs is read: the headers, the section table and the
// three-level resource directory (type, id, language). Every offset is range-checked.
#include "platform/resmod/ImageFormat.h"

#include "common/ByteOrder.h"

#include <cstring>
#include <map>

namespace resmod {
namespace {

constexpr uint32_t kPeOffsetField = 0x3C;
constexpr uint32_t kDosHeaderSize = 0x40;
constexpr uint32_t kCoffHeaderSize = 20;
constexpr uint32_t kOptionalHeaderSize = 224;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kDirectoryCountField = 92;
// The resource entry is the third 8-byte entry of the data directory that starts at offset 96 of
// the optional header. That is why ReadHeaders needs at least three entries and an optional header
// reaching byte 120.
constexpr uint32_t kResourceDirectoryField = 96 + 2 * 8;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kResourceRva = 0x1000;
constexpr uint32_t kSubdirectoryFlag = 0x80000000u;
constexpr uint32_t kTableHeaderSize = 16;
constexpr uint32_t kTableEntrySize = 8;
constexpr uint32_t kDataEntrySize = 16;
constexpr int kDirectoryLevels = 3;

// Rounds v up to a multiple of a: AlignUp(88, 8) is 88 and AlignUp(93, 8) is 96.
uint32_t AlignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

// at is checked against the size before it is subtracted from it, so neither test can overflow.
bool Fits(const std::vector<uint8_t>& b, uint64_t at, uint64_t size) { return at <= b.size() && size <= b.size() - at; }

struct Section {
    uint32_t rva = 0;
    uint32_t extent = 0;
    uint32_t fileOffset = 0;
    uint32_t rawSize = 0;
};

class ImageReader {
public:
    ImageReader(const std::vector<uint8_t>& image, std::string& error) : b_(image), error_(error) {}

    // The headers are read first, because the section table they fill is what maps every RVA. An
    // image without a resource directory gives an empty table and success.
    bool Read(ResourceTable& table) {
        uint32_t resourceRva = 0;
        uint32_t resourceSize = 0;
        if (!ReadHeaders(resourceRva, resourceSize)) return false;
        if (resourceRva == 0 || resourceSize == 0) return true;
        if (!ToFileOffset(resourceRva, kTableHeaderSize, rootOffset_)) return Fail("resource directory outside the image");
        ResourceKey key;
        return ReadTable(0, 0, key, table);
    }

private:
    bool Fail(const char* what) {
        error_ = what;
        return false;
    }

    bool ReadHeaders(uint32_t& resourceRva, uint32_t& resourceSize) {
        if (!Fits(b_, 0, kDosHeaderSize) || b_[0] != 'M' || b_[1] != 'Z') return Fail("not a module image (no MZ header)");
        uint32_t pe = GetLittle(&b_[kPeOffsetField], 4);
        // pe comes from the file, so it is range-checked with 64-bit arithmetic before any byte
        // behind it is read.
        if (!Fits(b_, pe, 4 + kCoffHeaderSize) || std::memcmp(&b_[pe], "PE\0\0", 4) != 0) return Fail("no PE signature");
        uint32_t sectionCount = GetLittle(&b_[pe + 4 + 2], 2);
        uint32_t optionalSize = GetLittle(&b_[pe + 4 + 16], 2);
        uint32_t optional = pe + 4 + kCoffHeaderSize;
        if (optionalSize < kResourceDirectoryField + 8 || !Fits(b_, optional, optionalSize)) return Fail("optional header too small");
        if (GetLittle(&b_[optional], 2) != kPe32Magic) return Fail("not a PE32 image");
        if (GetLittle(&b_[optional + kDirectoryCountField], 4) < 3) return Fail("no resource directory entry");
        resourceRva = GetLittle(&b_[optional + kResourceDirectoryField], 4);
        resourceSize = GetLittle(&b_[optional + kResourceDirectoryField + 4], 4);
        uint64_t table = uint64_t(optional) + optionalSize;
        if (!Fits(b_, table, uint64_t(sectionCount) * kSectionHeaderSize)) return Fail("section table outside the image");
        // The whole section table was checked by Fits above, so AddSection reads its 40 bytes
        // without further checks.
        for (uint32_t i = 0; i < sectionCount; ++i) AddSection(uint32_t(table + i * kSectionHeaderSize));
        return true;
    }

    void AddSection(uint32_t at) {
        Section s;
        uint32_t virtualSize = GetLittle(&b_[at + 8], 4);
        s.rva = GetLittle(&b_[at + 12], 4);
        s.rawSize = GetLittle(&b_[at + 16], 4);
        s.fileOffset = GetLittle(&b_[at + 20], 4);
        s.extent = virtualSize > s.rawSize ? virtualSize : s.rawSize;
        sections_.push_back(s);
    }

    // Maps an RVA to a file offset with size bytes readable behind it, inside one section.
    bool ToFileOffset(uint32_t rva, uint32_t size, uint32_t& offset) const {
        for (const Section& s : sections_) {
            if (rva < s.rva || uint64_t(rva) + size > uint64_t(s.rva) + s.rawSize) continue;
            uint64_t at = uint64_t(s.fileOffset) + (rva - s.rva);
            if (!Fits(b_, at, size)) return false;
            offset = uint32_t(at);
            return true;
        }
        return false;
    }

    // Directory offsets are relative to the start of the resource directory.
    bool Local(uint32_t relative, uint32_t size, uint32_t& offset) const {
        uint64_t at = uint64_t(rootOffset_) + relative;
        if (!Fits(b_, at, size)) return false;
        offset = uint32_t(at);
        return true;
    }

    bool ReadTable(uint32_t relative, int level, ResourceKey& key, ResourceTable& table) {
        uint32_t at = 0;
        if (!Local(relative, kTableHeaderSize, at)) return Fail("resource table outside the image");
        // The header stores the named-entry count at byte 12 and the numbered-entry count at byte
        // 14. Both kinds of entry follow in one array, so the two counts are added.
        uint64_t count = uint64_t(GetLittle(&b_[at + 12], 2)) + GetLittle(&b_[at + 14], 2);
        if (!Fits(b_, at + kTableHeaderSize, count * kTableEntrySize)) return Fail("resource table entries outside the image");
        for (uint64_t i = 0; i < count; ++i) {
            uint32_t entry = uint32_t(at + kTableHeaderSize + i * kTableEntrySize);
            if (!ReadEntry(entry, level, key, table)) return false;
        }
        return true;
    }

    bool ReadEntry(uint32_t entry, int level, ResourceKey& key, ResourceTable& table) {
        uint32_t name = GetLittle(&b_[entry], 4);
        uint32_t target = GetLittle(&b_[entry + 4], 4);
        // Entries identified by name are skipped, though they still take their place in the array.
        if (name & kSubdirectoryFlag) return true; // named entries are not ours
        bool subdirectory = (target & kSubdirectoryFlag) != 0;
        // Only the first two levels may point at subdirectories, and the third must point at data.
        // This also limits the recursion to three tables deep.
        if (subdirectory != (level + 1 < kDirectoryLevels)) return Fail("resource directory nesting is wrong");
        // key is shared across the descent. Each level overwrites its own field before going
        // deeper, so at a data entry it holds the full type, id and language path; the language
        // keeps only the low 16 bits.
        if (level == 0) key.type = name;
        if (level == 1) key.id = name;
        if (level == 2) key.language = uint16_t(name);
        if (subdirectory) return ReadTable(target & ~kSubdirectoryFlag, level + 1, key, table);
        return ReadData(target, key, table);
    }

    bool ReadData(uint32_t relative, const ResourceKey& key, ResourceTable& table) {
        uint32_t at = 0;
        if (!Local(relative, kDataEntrySize, at)) return Fail("resource data entry outside the image");
        uint32_t rva = GetLittle(&b_[at], 4);
        uint32_t size = GetLittle(&b_[at + 4], 4);
        uint32_t data = 0;
        if (!ToFileOffset(rva, size, data)) return Fail("resource data outside the image");
        // A key met twice keeps the data read last.
        table[key].assign(b_.begin() + data, b_.begin() + data + size);
        return true;
    }

    const std::vector<uint8_t>& b_;
    std::string& error_;
    std::vector<Section> sections_;
    uint32_t rootOffset_ = 0;
};

using LanguageMap = std::map<uint16_t, const std::vector<uint8_t>*>;
using IdMap = std::map<uint32_t, LanguageMap>;
using TypeMap = std::map<uint32_t, IdMap>;

class DirectoryWriter {
public:
    // The tree points into table, so table must outlive the writer. std::map sorts every level, so
    // each table's entries come out in ascending order.
    explicit DirectoryWriter(const ResourceTable& table) {
        for (const auto& [key, data] : table) tree_[key.type][key.id][key.language] = &data;
    }

    // The resource section's bytes, laid out for the section's RVA.
    std::vector<uint8_t> Write() {
        uint32_t tables = 0;
        uint32_t leaves = 0;
        Count(tables, leaves);
        dataEntryCursor_ = tables;
        dataCursor_ = AlignUp(tables + leaves * kDataEntrySize, 8);
        out_.assign(dataCursor_, 0);
        tableCursor_ = 0;
        WriteTypes();
        return std::move(out_);
    }

private:
    void Count(uint32_t& tables, uint32_t& leaves) const {
        tables = kTableHeaderSize + uint32_t(tree_.size()) * kTableEntrySize;
        for (const auto& [type, ids] : tree_) {
            tables += kTableHeaderSize + uint32_t(ids.size()) * kTableEntrySize;
            for (const auto& [id, languages] : ids) {
                tables += kTableHeaderSize + uint32_t(languages.size()) * kTableEntrySize;
                leaves += uint32_t(languages.size());
            }
        }
    }

    // Reserves a table for count numbered entries at the cursor and returns the offset of its
    // first entry. Only the count at byte 14 is written, so the named count stays zero. The cursor
    // moves past the table before its children are written, which lays the tables out depth first.
    uint32_t OpenTable(size_t count) {
        uint32_t at = tableCursor_;
        PutLittle(&out_[at + 14], uint32_t(count), 2);
        tableCursor_ += kTableHeaderSize + uint32_t(count) * kTableEntrySize;
        return at + kTableHeaderSize;
    }

    void WriteTypes() {
        uint32_t entry = OpenTable(tree_.size());
        for (const auto& [type, ids] : tree_) {
            PutLittle(&out_[entry], type, 4);
            // The child table opens at the cursor's current value, and the high bit marks the
            // target as a subdirectory.
            PutLittle(&out_[entry + 4], tableCursor_ | kSubdirectoryFlag, 4);
            WriteIds(ids);
            entry += kTableEntrySize;
        }
    }

    void WriteIds(const IdMap& ids) {
        uint32_t entry = OpenTable(ids.size());
        for (const auto& [id, languages] : ids) {
            PutLittle(&out_[entry], id, 4);
            PutLittle(&out_[entry + 4], tableCursor_ | kSubdirectoryFlag, 4);
            WriteLanguages(languages);
            entry += kTableEntrySize;
        }
    }

    void WriteLanguages(const LanguageMap& languages) {
        uint32_t entry = OpenTable(languages.size());
        for (const auto& [language, data] : languages) {
            PutLittle(&out_[entry], language, 4);
            PutLittle(&out_[entry + 4], dataEntryCursor_, 4);
            WriteLeaf(*data);
            entry += kTableEntrySize;
        }
    }

    void WriteLeaf(const std::vector<uint8_t>& data) {
        // Data RVAs are absolute because the section is placed at kResourceRva: data at section
        // offset 88 gets RVA 0x1000 + 88.
        PutLittle(&out_[dataEntryCursor_], kResourceRva + dataCursor_, 4);
        PutLittle(&out_[dataEntryCursor_ + 4], uint32_t(data.size()), 4);
        dataEntryCursor_ += kDataEntrySize;
        out_.insert(out_.end(), data.begin(), data.end());
        out_.resize(AlignUp(uint32_t(out_.size()), 8), 0);
        dataCursor_ = uint32_t(out_.size());
    }

    TypeMap tree_;
    std::vector<uint8_t> out_;
    uint32_t tableCursor_ = 0;
    uint32_t dataEntryCursor_ = 0;
    uint32_t dataCursor_ = 0;
};

// Fills the headers of a one-section 32-bit image into the first kFileAlignment bytes. The
// resource section follows at that file offset and at RVA kResourceRva. The section header starts
// at 64 + 24 + 224 = 312 and ends at 352, inside the 512-byte header block.
void WriteHeaders(std::vector<uint8_t>& b, uint32_t sectionSize, uint32_t rawSize) {
    const uint32_t pe = kDosHeaderSize;
    const uint32_t optional = pe + 4 + kCoffHeaderSize;
    const uint32_t section = optional + kOptionalHeaderSize;
    b[0] = 'M';
    b[1] = 'Z';
    PutLittle(&b[kPeOffsetField], pe, 4);
    std::memcpy(&b[pe], "PE\0\0", 4);
    PutLittle(&b[pe + 4], 0x014C, 2);                 // i386
    PutLittle(&b[pe + 4 + 2], 1, 2);                  // one section
    PutLittle(&b[pe + 4 + 16], kOptionalHeaderSize, 2);
    PutLittle(&b[pe + 4 + 18], 0x2102, 2);            // executable image, 32-bit, DLL
    PutLittle(&b[optional], kPe32Magic, 2);
    PutLittle(&b[optional + 8], rawSize, 4);          // initialised data
    PutLittle(&b[optional + 28], 0x10000000, 4);      // image base
    PutLittle(&b[optional + 32], kSectionAlignment, 4);
    PutLittle(&b[optional + 36], kFileAlignment, 4);
    PutLittle(&b[optional + 40], 4, 2);               // operating system version
    PutLittle(&b[optional + 48], 4, 2);               // subsystem version
    // The value spans the headers' page plus the section rounded up to whole pages; an empty
    // section still counts as one page.
    PutLittle(&b[optional + 56], kResourceRva + AlignUp(sectionSize ? sectionSize : 1, kSectionAlignment), 4);
    PutLittle(&b[optional + 60], kFileAlignment, 4);  // size of headers
    PutLittle(&b[optional + 68], 2, 2);               // GUI subsystem
    PutLittle(&b[optional + 72], 0x100000, 4);
    PutLittle(&b[optional + 76], 0x1000, 4);
    PutLittle(&b[optional + 80], 0x100000, 4);
    PutLittle(&b[optional + 84], 0x1000, 4);
    PutLittle(&b[optional + kDirectoryCountField], 16, 4);
    PutLittle(&b[optional + kResourceDirectoryField], kResourceRva, 4);
    PutLittle(&b[optional + kResourceDirectoryField + 4], sectionSize, 4);
    std::memcpy(&b[section], ".rsrc\0\0\0", 8);
    PutLittle(&b[section + 8], sectionSize, 4);
    PutLittle(&b[section + 12], kResourceRva, 4);
    PutLittle(&b[section + 16], rawSize, 4);
    PutLittle(&b[section + 20], kFileAlignment, 4);
    PutLittle(&b[section + 36], 0x40000040, 4);       // initialised data, readable
}

} // namespace

bool ParseImage(const std::vector<uint8_t>& image, ResourceTable& table, std::string& error) {
    // The table is cleared before the read and again after a failed one, so no partial result
    // remains.
    table.clear();
    ImageReader reader(image, error);
    if (reader.Read(table)) return true;
    table.clear();
    return false;
}

std::vector<uint8_t> BuildImage(const ResourceTable& table) {
    // Example: a 96-byte section gives a rawSize of 512 and a 1024-byte image, with the section
    // copied in at offset 512.
    std::vector<uint8_t> section = DirectoryWriter(table).Write();
    uint32_t sectionSize = uint32_t(section.size());
    uint32_t rawSize = AlignUp(sectionSize, kFileAlignment);
    std::vector<uint8_t> image(kFileAlignment + rawSize, 0);
    WriteHeaders(image, sectionSize, rawSize);
    std::memcpy(image.data() + kFileAlignment, section.data(), section.size());
    return image;
}

} // namespace resmod
