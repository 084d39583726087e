// The layer's font catalogue: system fonts plus the private fonts registered by the program,
// and the text contexts that lay text out in them. One per process, used on the main thread.
#pragma once

#include "common/Singleton.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;

namespace draw2d {

class FontRegistry : public Singleton<FontRegistry> {
public:
    // Each returns the family name of the added face, or an empty string when the bytes are no font.
    std::string AddFontFile(const std::string& path);
    std::string AddFontMemory(const uint8_t* data, size_t size);

    bool HasFamily(const std::string& family) const;

    // A new text context on the registry's fonts; the caller unrefs it.
    PangoContext* CreateContext() const;

protected:
    FontRegistry();
    ~FontRegistry() override;

private:
    FcConfig* m_config = nullptr;
    PangoFontMap* m_fontMap = nullptr;
    // Memory fonts live in anonymous files that stay open as long as the registry: the faces made
    // from them may be opened again at any later layout.
    std::vector<int> m_memoryFiles;
};

}  // namespace draw2d
