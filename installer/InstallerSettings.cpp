/*
 * Turns the installer's command line into a source folder, target folder, program path and process
 * id, with defaults below the current folder. Tokenise must run before Resolve, which clears
 * earlier results, applies the tokens in order, fills whatever stayed empty and then lists the
 * source folder's files in sorted order.
 */
#include "installer/InstallerSettings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// rfind starting at position 0 can only match at the very start, so this is a prefix test.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::string InstallerSettings::Join(const std::string& folder, const std::string& name) {
    // Example: Join("a", "b") and Join("a/", "b") both give "a/b"; when either side is empty the
    // other is returned unchanged.
    if (!folder.empty() && !name.empty() && !IsSeparator(folder.back()) && !IsSeparator(name.front()))
        return folder + "/" + name;
    return folder + name;
}

void InstallerSettings::Tokenise(const std::vector<std::string>& arguments) {
    m_tokens.clear();
    // Index 0 is the program's own name; an argument made only of '-' gives no token.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::size_t start = arguments[i].find_first_not_of('-');
        if (start != std::string::npos)
            m_tokens.push_back(arguments[i].substr(start));
    }
}

void InstallerSettings::ApplyToken(const std::string& token) {
    // Every key is four characters including its colon, so the value is the rest; a later token
    // with the same key overrides an earlier one.
    const std::string value = token.size() > 4 ? token.substr(4) : "";
    if (StartsWith(token, "src:")) {
        m_source = Join(m_currentFolder, value);
    } else if (StartsWith(token, "dst:")) {
        m_target = Join(m_currentFolder, value);
        std::error_code ignored;
        // The target folder is created at once, and a failure to create it is ignored here.
        fs::create_directories(m_target, ignored);
    } else if (StartsWith(token, "run:")) {
        m_program = Join(m_currentFolder, value);
    } else if (StartsWith(token, "pid:")) {
        // Text that is not a number gives 0, which LobbyWait::WaitForEnd treats as naming no
        // process.
        m_processId = std::atoi(value.c_str());
    }
}

bool InstallerSettings::Resolve(const std::string& currentFolder) {
    if (currentFolder.empty())
        return false;
    m_currentFolder = currentFolder;
    m_source.clear();
    m_target.clear();
    m_program.clear();
    m_processId = 0;
    for (const std::string& token : m_tokens)
        ApplyToken(token);
    // Defaults apply only to what no token set: an Updates folder below the current one, the
    // current folder itself, and the program there.
    if (m_source.empty())
        m_source = Join(m_currentFolder, "Updates");
    if (m_target.empty())
        m_target = m_currentFolder;
    if (m_program.empty())
        m_program = Join(m_currentFolder, "Druvel.exe");
    ListSource();
    return true;
}

void InstallerSettings::ListSource() {
    m_files.clear();
    std::error_code error;
    fs::directory_iterator entries(m_source, error);
    if (error)
        return;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // Hidden names and directories are left out; when is_directory fails it yields false, so
        // such an entry is still listed as a file.
        if (!name.empty() && name[0] != '.' && !entry.is_directory(error))
            m_files.push_back(name);
    }
    // Directory order is arbitrary; a fixed order makes a run repeatable.
    std::sort(m_files.begin(), m_files.end());
}
