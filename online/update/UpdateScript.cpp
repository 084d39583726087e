/*
 * Parses the script with pugixml. The first Version element anywhere in the document gives the
 * version and description, and every File element at any depth becomes an UpdateFile. If the
 * version or any file or package name fails IsBareName, Load rejects the whole script through
 * Refuse, which also clears all parsed data.
 */
#include "online/update/UpdateScript.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace {

uint32_t Number(const pugi::xml_node& node, const char* name) {
    // A missing or non-numeric attribute reads as 0. strtoul stops at the first non-digit, so
    // "12ab" reads as 12.
    return static_cast<uint32_t>(std::strtoul(node.attribute(name).as_string(), nullptr, 10));
}

bool Flag(const pugi::xml_node& node, const char* name) {
    // Only the first character counts: "1", "true" and "Yes" are set, while "0", "false" and a
    // missing attribute are not. The '\0' check is needed because strchr would otherwise find the
    // terminator of "1TtYy".
    const char first = node.attribute(name).as_string()[0];
    return first != '\0' && std::strchr("1TtYy", first) != nullptr;
}

UpdateFile ReadFile(const pugi::xml_node& node) {
    UpdateFile file;
    file.name = node.attribute("Name").as_string();
    file.size = Number(node, "Size");
    file.crc = Number(node, "CRC");
    file.package = node.attribute("Package").as_string();
    file.packageSize = Number(node, "PackageSize");
    file.packageCrc = Number(node, "PackageCRC");
    file.run = Flag(node, "Run");
    return file;
}

bool IsNamed(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

}  // namespace

bool UpdateScript::IsBareName(const std::string& name) {
    // std::string can hold an embedded NUL, so such names are rejected before they reach C-string
    // file calls.
    return !name.empty() && name.size() <= 255 && name[0] != '.' && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool UpdateScript::Refuse(const std::string& reason) {
    m_error = reason;
    m_version.clear();
    m_description.clear();
    m_files.clear();
    return false;
}

bool UpdateScript::Load(const std::string& path) {
    m_error.clear();
    pugi::xml_document document;
    if (!document.load_file(path.c_str()))
        return Refuse("the update script is no XML document");
    const pugi::xml_node version =
        document.find_node([](const pugi::xml_node& node) { return IsNamed(node, "Version"); });
    m_version = version.attribute("Version").as_string();
    m_description = version.attribute("Description").as_string();
    if (!IsBareName(m_version))
        return Refuse("the update script's version \"" + m_version + "\" is not a bare name");
    m_files.clear();
    struct Collector : pugi::xml_tree_walker {
        std::vector<UpdateFile>* files;
        bool for_each(pugi::xml_node& node) override {
            if (IsNamed(node, "File"))
                files->push_back(ReadFile(node));
            return true;
        }
    } collector;
    collector.files = &m_files;
    document.traverse(collector);
    for (const UpdateFile& file : m_files) {
        if (!IsBareName(file.name) || (!file.package.empty() && !IsBareName(file.package)))
            return Refuse("the update script names \"" + file.name + "\" / \"" + file.package +
                          "\", which is not a bare name");
    }
    return true;
}
