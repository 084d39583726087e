// The lobby's fonts, colours and images by small integer identifiers: registered once at start-up,
// then looked up by the toolkit at every paint.
#pragma once

#include "common/Singleton.h"
#include "platform/draw2d/Font.h"
#include "platform/draw2d/FontCollection.h"
#include "platform/draw2d/Image.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lobby {

class ResourceBinder : public Singleton<ResourceBinder> {
public:
    // A font set without a file name uses the system family "Courier New".
    void RegisterFontSet(int id, const std::string& fileName, int size0, int size1, int size2, int size3);
    void RegisterColourSet(int id, uint32_t colour0, uint32_t colour1, uint32_t colour2, uint32_t colour3);
    void RegisterImages(int id, const std::string& name0, const std::string& name1 = std::string());

    const draw2d::Font* GetFont(int id, int sizeIndex);
    // Index 0 with a blend from 0 to 1 mixes colour 0 towards colour 1.
    uint32_t GetColor(int id, int index, float blend = -1.0f) const;
    const draw2d::Image* GetImage(int id, int variant) const;

    void Clear();

protected:
    ResourceBinder() = default;

private:
    struct FontSet {
        std::array<std::unique_ptr<draw2d::Font>, 4> fonts;
        std::unique_ptr<draw2d::FontCollection> collection;
        std::unique_ptr<draw2d::FontFamily> family;
    };
    struct ImageList {
        std::vector<std::unique_ptr<draw2d::Image>> images;
    };

    std::unique_ptr<draw2d::FontFamily> PrivateFamily(FontSet& set, const std::string& fileName);

    std::string m_fontsFolder = "Fonts/";
    std::string m_imagesFolder = "Images/";
    std::map<int, std::unique_ptr<FontSet>> m_fontSets;
    std::map<int, std::array<uint32_t, 4>> m_colourSets;
    std::map<int, std::unique_ptr<ImageList>> m_imageLists;
};

}  // namespace lobby
