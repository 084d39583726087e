/*
 * Builds and holds the lobby's registered fonts, colours and images, keyed by id; registering an
 * id again replaces the earlier entry. Fonts and images are read from ResourceStorage first. On a
 * miss, the loose file is imported into the storage and then loaded from its folder directly. The
 * getters fall back instead of failing: black for an unknown colour, slot 0 for a bad font size
 * index, and a clamped index for images.
 */
#include "lobby/gui/ResourceBinder.h"

#include "lobby/gui/ReportError.h"
#include "lobby/gui/ResourceStorage.h"

#include <algorithm>

namespace lobby {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;

// Mixes one 8-bit channel linearly and truncates: a 0x20, b 0xA0 and blend 0.5 give 32 + 0.5 * 128
// = 96, that is 0x60.
uint32_t BlendChannel(uint32_t c0, uint32_t c1, int shift, float blend) {
    const float a = static_cast<float>((c0 >> shift) & 0xFF);
    const float b = static_cast<float>((c1 >> shift) & 0xFF);
    const float mixed = std::clamp(a + blend * (b - a), 0.0f, 255.0f);
    return static_cast<uint32_t>(mixed) << shift;
}

}  // namespace

std::unique_ptr<draw2d::FontFamily> ResourceBinder::PrivateFamily(FontSet& set, const std::string& fileName) {
    // The font collection is stored in the set beside the family built from it.
    set.collection = std::make_unique<draw2d::FontCollection>();
    ResourceStorage& storage = ResourceStorage::Instance();
    if (!storage.ReadFont(*set.collection, fileName)) {
        storage.Import(m_fontsFolder, fileName);
        // The import only fills the storage; this time the font comes from the loose file itself.
        if (!set.collection->AddFontFile(m_fontsFolder + fileName)) {
            set.collection.reset();
            return nullptr;
        }
    }
    // Only a file holding exactly one family is accepted; otherwise the caller falls back to the
    // sans-serif family.
    if (set.collection->Families().size() != 1) {
        set.collection.reset();
        return nullptr;
    }
    return std::make_unique<draw2d::FontFamily>(set.collection->Families()[0]);
}

void ResourceBinder::RegisterFontSet(int id, const std::string& fileName, int size0, int size1, int size2, int size3) {
    auto set = std::make_unique<FontSet>();
    if (!fileName.empty())
        set->family = PrivateFamily(*set, fileName);
    else if (draw2d::FontFamily::Exists("Courier New"))
        set->family = std::make_unique<draw2d::FontFamily>("Courier New");
    else
        set->family = std::make_unique<draw2d::FontFamily>(draw2d::FontFamily::GenericMonospace());
    if (!set->family)
        set->family = std::make_unique<draw2d::FontFamily>(draw2d::FontFamily::GenericSansSerif());

    const int sizes[4] = {size0, size1, size2, size3};
    // Size 0 is always bold. Sizes 1 to 3 are bold italic in the system family and regular in a
    // private one. A size of 0 leaves that slot null.
    const unsigned others = fileName.empty() ? draw2d::FontBoldItalic : draw2d::FontRegular;
    for (int i = 0; i < 4; ++i)
        if (sizes[i] != 0)
            set->fonts[i] = std::make_unique<draw2d::Font>(*set->family, static_cast<float>(sizes[i]),
                                                           i == 0 ? draw2d::FontBold : others);
    m_fontSets[id] = std::move(set);
}

void ResourceBinder::RegisterColourSet(int id, uint32_t colour0, uint32_t colour1, uint32_t colour2, uint32_t colour3) {
    m_colourSets[id] = {colour0, colour1, colour2, colour3};
}

void ResourceBinder::RegisterImages(int id, const std::string& name0, const std::string& name1) {
    auto list = std::make_unique<ImageList>();
    ResourceStorage& storage = ResourceStorage::Instance();
    // An empty name is skipped, so when only name1 is given it becomes variant 0.
    for (const std::string& name : {name0, name1}) {
        if (name.empty())
            continue;
        draw2d::Image image = storage.ReadImage(name);
        if (image.IsEmpty()) {
            storage.Import(m_imagesFolder, name);
            image = draw2d::Image::FromFile(m_imagesFolder + name);
        }
        list->images.push_back(std::make_unique<draw2d::Image>(std::move(image)));
    }
    m_imageLists[id] = std::move(list);
}

const draw2d::Font* ResourceBinder::GetFont(int id, int sizeIndex) {
    auto found = m_fontSets.find(id);
    if (found == m_fontSets.end())
        return nullptr;
    const auto& fonts = found->second->fonts;
    // A bad index is reported and answered with slot 0, which may itself be null.
    if (sizeIndex < 0 || sizeIndex >= static_cast<int>(fonts.size())) {
        ReportError("Invalid font resource type", false, nullptr);
        return fonts[0].get();
    }
    return fonts[sizeIndex].get();
}

uint32_t ResourceBinder::GetColor(int id, int index, float blend) const {
    auto found = m_colourSets.find(id);
    if (found == m_colourSets.end() || index < 0 || index > 3)
        return kOpaqueBlack;
    const auto& colours = found->second;
    // For indices 1 to 3, or without a blend in 0..1, the stored colour is returned unchanged,
    // alpha included.
    if (index != 0 || blend < 0.0f || blend > 1.0f)
        return colours[index];
    // A blended colour is always opaque.
    return 0xFF000000 | BlendChannel(colours[0], colours[1], 16, blend) |
           BlendChannel(colours[0], colours[1], 8, blend) | BlendChannel(colours[0], colours[1], 0, blend);
}

const draw2d::Image* ResourceBinder::GetImage(int id, int variant) const {
    auto found = m_imageLists.find(id);
    if (found == m_imageLists.end() || found->second->images.empty())
        return nullptr;
    const auto& images = found->second->images;
    // Variants past the end give the last image and negative ones the first: with two images,
    // variant 5 gives index 1.
    return images[std::clamp(variant, 0, static_cast<int>(images.size()) - 1)].get();
}

void ResourceBinder::Clear() {
    m_fontSets.clear();
    m_colourSets.clear();
    m_imageLists.clear();
}

}  // namespace lobby
