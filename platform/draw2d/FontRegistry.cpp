/*
 * Builds a Fontconfig configuration loaded with the system fonts and a Pango Cairo font map that
 * uses it. Fonts added later become application fonts of that configuration, and the map is told
 * to refresh. Fonts from memory are written to anonymous memfd files and added by their
 * /proc/self/fd path; those descriptors stay open until the registry is destroyed.
 */
#include "platform/draw2d/FontRegistry.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

namespace draw2d {

namespace {

std::string FamilyOfFile(const std::string& path) {
    int count = 0;
    // Queries face 0 only; a null pattern means the file is not a font Fontconfig can read.
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern)
        return std::string();
    FcChar8* family = nullptr;
    std::string name;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family)
        name = reinterpret_cast<const char*>(family);
    FcPatternDestroy(pattern);
    return name;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        // write may store fewer bytes than asked, so the loop continues from where it stopped;
        // zero or an error fails the whole copy.
        ssize_t n = write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FontRegistry::FontRegistry() {
    m_config = FcInitLoadConfigAndFonts();
    m_fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // The map must use this configuration rather than the default one, or fonts added to m_config
    // would stay invisible to layout.
    if (m_fontMap && m_config)
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_fontMap), m_config);
}

FontRegistry::~FontRegistry() {
    if (m_fontMap) {
        // Drops the font map's caches, which otherwise keep it and the configuration alive.
        pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(m_fontMap));
        g_object_unref(m_fontMap);
    }
    if (m_config)
        FcConfigDestroy(m_config);
    // The descriptors are closed last, after the map and configuration that may still refer to
    // those files are gone.
    for (int fd : m_memoryFiles)
        close(fd);
}

std::string FontRegistry::AddFontFile(const std::string& path) {
    if (!m_config || !m_fontMap)
        return std::string();
    std::string family = FamilyOfFile(path);
    // The family is read first, so a file that holds no font never enters the configuration.
    if (family.empty() || !FcConfigAppFontAddFile(m_config, reinterpret_cast<const FcChar8*>(path.c_str())))
        return std::string();
    // Without this, the map keeps its cached font list and later layouts would not find the new
    // family.
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(m_fontMap));
    return family;
}

std::string FontRegistry::AddFontMemory(const uint8_t* data, size_t size) {
    if (!data || size == 0)
        return std::string();
    // MFD_CLOEXEC keeps the descriptor from leaking into child processes.
    int fd = memfd_create("private-font", MFD_CLOEXEC);
    if (fd < 0)
        return std::string();
    if (!WriteAll(fd, data, size)) {
        close(fd);
        return std::string();
    }
    // The /proc path lets Fontconfig open the anonymous file by name, like any font file.
    std::string family = AddFontFile("/proc/self/fd/" + std::to_string(fd));
    if (family.empty()) {
        close(fd);
        return family;
    }
    m_memoryFiles.push_back(fd);
    return family;
}

bool FontRegistry::HasFamily(const std::string& family) const {
    if (!m_config || family.empty())
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(m_config, pattern, objects);
    bool found = false;
    // A font may carry several family names, so each one is compared, ignoring case, until a match
    // is found.
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcChar8* name = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
            found = found || strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0;
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

PangoContext* FontRegistry::CreateContext() const {
    // Null when the font map could not be created.
    return m_fontMap ? pango_font_map_create_context(m_fontMap) : nullptr;
}

}  // namespace draw2d
