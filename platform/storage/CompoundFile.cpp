/*
 * Keeps an OLE compound file in memory as a map from UTF-8 stream names to byte vectors, read and
 * written with libgsf. Open fills the map through Load, or writes an empty file through Save when
 * the path is missing. CreateStream only adds entries and sets m_changed. Close runs from the
 * destructor and at the start of Open, and saves the map when the file was opened for writing and
 * changed. Save builds the whole file in memory and hands it to sys::ReplaceFile, so the disk copy
 * changes in one step.
 */
#include "platform/storage/CompoundFile.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/File.h"

#include <gsf/gsf.h>

#include <cerrno>
#include <sys/stat.h>

namespace storage {

namespace {

// No resource of the lobby comes near this; a larger stream means a damaged file.
constexpr gsf_off_t kMaxStreamSize = 64 * 1024 * 1024;

// gsf_init runs once per process, before the first libgsf call made here.
void EnsureGsf() {
    static bool ready = false;
    if (!ready) {
        gsf_init();
        ready = true;
    }
}

// A missing path (ENOENT) is told apart from one that stat cannot reach for another reason; only a
// missing path lets Open create a new file.
bool Exists(const std::string& path, bool& missing) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        missing = false;
        return true;
    }
    missing = errno == ENOENT;
    return false;
}

bool ReadChild(GsfInput* child, std::vector<uint8_t>& bytes) {
    const gsf_off_t size = gsf_input_size(child);
    // A negative size or one above the cap fails the whole load before anything is allocated.
    if (size < 0 || size > kMaxStreamSize)
        return false;
    bytes.resize(static_cast<size_t>(size));
    return size == 0 || gsf_input_read(child, static_cast<size_t>(size), bytes.data()) != nullptr;
}

}  // namespace

CompoundFile::~CompoundFile() { Close(); }

bool CompoundFile::Open(const std::string& path, bool write) {
    // Closing first may save the file that was open before; m_path must be set before Load or
    // Save, because both use it.
    Close();
    EnsureGsf();
    m_path = path;
    bool missing = false;
    if (Exists(path, missing)) {
        // A failed Load may have left some streams in the map, so they are dropped.
        if (!Load()) {
            m_streams.clear();
            return false;
        }
    } else if (!missing || !Save()) {
        return false;
    }
    m_open = true;
    m_write = write;
    m_changed = false;
    return true;
}

bool CompoundFile::Close() {
    bool saved = true;
    if (m_open && m_write && m_changed)
        saved = Save();
    m_open = false;
    m_write = false;
    m_changed = false;
    m_streams.clear();
    return saved;
}

bool CompoundFile::ReadStream(const std::string& name, std::vector<uint8_t>& bytes) const {
    auto found = m_streams.find(sys::Cp1252ToUtf8(name));
    if (!m_open || found == m_streams.end())
        return false;
    bytes = found->second;
    return true;
}

bool CompoundFile::CreateStream(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!IsWritable() || name.empty())
        return false;
    // emplace leaves an existing stream untouched and reports false, so a duplicate name neither
    // replaces data nor marks the file changed.
    bool added = m_streams.emplace(sys::Cp1252ToUtf8(name), bytes).second;
    m_changed = m_changed || added;
    return added;
}

std::vector<std::string> CompoundFile::StreamNames() const {
    std::vector<std::string> names;
    // Names come back sorted by byte value and in UTF-8, as stored in the map.
    for (const auto& [name, bytes] : m_streams)
        names.push_back(name);
    return names;
}

bool CompoundFile::Load() {
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(m_path.c_str(), &error);
    if (!input) {
        g_clear_error(&error);
        return false;
    }
    GsfInfile* root = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (!root) {
        g_clear_error(&error);
        return false;
    }
    bool ok = true;
    const int count = gsf_infile_num_children(root);
    for (int i = 0; ok && i < count; ++i) {
        GsfInput* child = gsf_infile_child_by_index(root, i);
        const char* name = gsf_infile_name_by_index(root, i);
        if (!child || !name) {
            ok = false;
        } else if (!(GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0)) {
            // Sub-storages are no resources of ours and are passed over.
            ok = ReadChild(child, m_streams[name]);
        }
        if (child)
            g_object_unref(child);
    }
    g_object_unref(root);
    return ok;
}

bool CompoundFile::Save() const {
    GsfOutput* output = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(output);
    bool ok = root != nullptr;
    for (auto it = m_streams.begin(); ok && it != m_streams.end(); ++it) {
        GsfOutput* child = gsf_outfile_new_child(root, it->first.c_str(), FALSE);
        ok = child && (it->second.empty() || gsf_output_write(child, it->second.size(), it->second.data()));
        if (child) {
            // A child is closed even after a failed write, so its reference is released; ok keeps
            // any earlier failure.
            ok = gsf_output_close(child) && ok;
            g_object_unref(child);
        }
    }
    if (root) {
        ok = gsf_output_close(GSF_OUTPUT(root)) && ok;
        g_object_unref(root);
    }
    ok = (gsf_output_is_closed(output) || gsf_output_close(output)) && ok;
    // The disk file is replaced only when every earlier step succeeded; otherwise the old file
    // stays as it was.
    ok = ok && sys::ReplaceFile(m_path, gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(output)),
                                static_cast<size_t>(gsf_output_size(output)));
    g_object_unref(output);
    return ok;
}

}  // namespace storage
