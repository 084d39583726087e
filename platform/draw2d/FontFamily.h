// A typeface by family name: a system family, a private one, or one of the generic families.
#pragma once

#include <string>

namespace draw2d {

class FontFamily {
public:
    explicit FontFamily(std::string name) : m_name(std::move(name)) {}

    static FontFamily GenericSansSerif() { return FontFamily("Sans"); }
    static FontFamily GenericMonospace() { return FontFamily("Monospace"); }
    // True when a font of exactly this family is installed or privately registered.
    static bool Exists(const std::string& name);

    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

}  // namespace draw2d
