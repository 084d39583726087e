// A temporary installation folder for a test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <vector>

class InstallFolder {
public:
    InstallFolder();
    ~InstallFolder();
    InstallFolder(const InstallFolder&) = delete;
    InstallFolder& operator=(const InstallFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Writes a file below the folder, making its folders.
    void Write(const std::string& name, const std::string& content) const;
    // The file's bytes; empty when it cannot be read.
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Names of the entries at the top level, sorted.
    std::vector<std::string> Names() const;
    // The same for any folder; empty when it does not exist.
    static std::vector<std::string> NamesIn(const std::string& folder);

private:
    std::string m_path;
};
