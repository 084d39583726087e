// The update script: its version, description and files. A script whose version or any file or
// package name is not a bare file name is refused whole, so nothing outside the update folder is
// ever written.
#pragma once

#include "online/update/UpdateFile.h"

#include <string>
#include <vector>

class UpdateScript {
public:
    bool Load(const std::string& path);

    // No folder separator, no leading dot (so neither "." nor ".."), not empty, at most 255 bytes.
    static bool IsBareName(const std::string& name);

    const std::string& Version() const { return m_version; }
    const std::string& Description() const { return m_description; }
    const std::vector<UpdateFile>& Files() const { return m_files; }
    // Why the last Load failed.
    const std::string& Error() const { return m_error; }

private:
    bool Refuse(const std::string& reason);

    std::string m_version;
    std::string m_description;
    std::vector<UpdateFile> m_files;
    std::string m_error;
};
