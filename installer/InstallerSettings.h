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
    // False when the current folder is unknown or the source folder cannot be listed.
    bool Resolve(const std::string& currentFolder);

    // Folder and name put together with one "/" between them where neither brings one.
    static std::string Join(const std::string& folder, const std::string& name);

    const std::vector<std::string>& Tokens() const { return tokens_; }
    const std::vector<std::string>& Files() const { return files_; }
    const std::string& CurrentFolder() const { return currentFolder_; }
    const std::string& Source() const { return source_; }
    const std::string& Target() const { return target_; }
    const std::string& Program() const { return program_; }
    int ProcessId() const { return processId_; }

private:
    void ApplyToken(const std::string& token);
    bool ListSource();

    std::vector<std::string> tokens_;
    std::vector<std::string> files_;
    std::string currentFolder_;
    std::string source_;
    std::string target_;
    std::string program_;
    int processId_ = 0;
};
