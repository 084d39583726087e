/*
 * Makes a private folder under /tmp with mkdtemp and gives tests file helpers with paths relative
 * to it. The destructor removes the whole tree and ignores errors. If mkdtemp fails, the path
 * stays empty and nothing is removed.
 */
#include "tests/support/services/InstallFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

InstallFolder::InstallFolder() {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/pv-install-XXXXXX";
    if (mkdtemp(pattern))
        m_path = pattern;
}

InstallFolder::~InstallFolder() {
    std::error_code ignored;
    if (!m_path.empty())
        fs::remove_all(m_path, ignored);
}

void InstallFolder::Write(const std::string& name, const std::string& content) const {
    const fs::path file = fs::path(m_path) / name;
    // Missing parent folders of nested names such as a/b/c.txt are made first.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

std::string InstallFolder::Read(const std::string& name) const {
    std::ifstream file(fs::path(m_path) / name, std::ios::binary);
    std::stringstream content;
    // When the file did not open, nothing is streamed and the result is empty.
    content << file.rdbuf();
    return content.str();
}

bool InstallFolder::Exists(const std::string& name) const { return fs::exists(fs::path(m_path) / name); }

std::vector<std::string> InstallFolder::Names() const { return NamesIn(m_path); }

std::vector<std::string> InstallFolder::NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code form makes a missing folder give an empty list instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // Sorted because directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}
