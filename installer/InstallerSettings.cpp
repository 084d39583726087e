#include "installer/InstallerSettings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::string InstallerSettings::Join(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && !name.empty() && !IsSeparator(folder.back()) && !IsSeparator(name.front()))
        return folder + "/" + name;
    return folder + name;
}

void InstallerSettings::Tokenise(const std::vector<std::string>& arguments)
{
    tokens_.clear();
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::size_t start = arguments[i].find_first_not_of('-');
        if (start != std::string::npos)
            tokens_.push_back(arguments[i].substr(start));
    }
}

void InstallerSettings::ApplyToken(const std::string& token)
{
    const std::string value = token.size() > 4 ? token.substr(4) : "";
    if (StartsWith(token, "src:")) {
        source_ = Join(currentFolder_, value);
    } else if (StartsWith(token, "dst:")) {
        target_ = Join(currentFolder_, value);
        std::error_code ignored;
        fs::create_directories(target_, ignored);
    } else if (StartsWith(token, "run:")) {
        program_ = Join(currentFolder_, value);
    } else if (StartsWith(token, "pid:")) {
        processId_ = std::atoi(value.c_str());
    }
}

bool InstallerSettings::Resolve(const std::string& currentFolder)
{
    if (currentFolder.empty())
        return false;
    currentFolder_ = currentFolder;
    source_.clear();
    target_.clear();
    program_.clear();
    processId_ = 0;
    for (const std::string& token : tokens_)
        ApplyToken(token);
    if (source_.empty())
        source_ = Join(currentFolder_, "Updates");
    if (target_.empty())
        target_ = currentFolder_;
    if (program_.empty())
        program_ = Join(currentFolder_, "Druvel.exe");
    return ListSource();
}

bool InstallerSettings::ListSource()
{
    files_.clear();
    std::error_code error;
    fs::directory_iterator entries(source_, error);
    if (error)
        return false;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] != '.' && !entry.is_directory(error))
            files_.push_back(name);
    }
    // Directory order is arbitrary; a fixed order makes a run repeatable.
    std::sort(files_.begin(), files_.end());
    return true;
}
