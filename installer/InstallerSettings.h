// What one run of the update installer works on: its command-line tokens and the folders,
// program and process they name, with their defaults.
#pragma once

#include <string>
#include <vector>

class InstallerSettings {
public:
    // Each argument after the program's own name is one whole token; its leading "-" are dropped,
    // so a folder name may itself hold "-".
    void Tokenise(const std::vector<std::string>& arguments);
    // Applies the tokens and defaults below the given current folder and lists the update's files.
    // False only when the current folder is unknown; a source folder that cannot be listed holds
    // no files, so the installer still starts the lobby client again.
    bool Resolve(const std::string& currentFolder);

    // Folder and name put together with one "/" between them where neither brings one.
    static std::string Join(const std::string& folder, const std::string& name);

    const std::vector<std::string>& Tokens() const { return m_tokens; }
    const std::vector<std::string>& Files() const { return m_files; }
    const std::string& CurrentFolder() const { return m_currentFolder; }
    const std::string& Source() const { return m_source; }
    const std::string& Target() const { return m_target; }
    const std::string& Program() const { return m_program; }
    int ProcessId() const { return m_processId; }

private:
    void ApplyToken(const std::string& token);
    void ListSource();

    std::vector<std::string> m_tokens;
    std::vector<std::string> m_files;
    std::string m_currentFolder;
    std::string m_source;
    std::string m_target;
    std::string m_program;
    int m_processId = 0;
};
