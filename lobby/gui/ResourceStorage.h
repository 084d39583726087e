// Access to "guiresources.cmp", the lobby's compound file of fonts, images and help text, one stream
// per resource file; resources missing from it are imported from the loose folders.
#pragma once

#include "common/Singleton.h"
#include "platform/draw2d/FontCollection.h"
#include "platform/draw2d/Image.h"
#include "platform/storage/CompoundFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lobby {

class ResourceStorage : public Singleton<ResourceStorage> {
public:
    bool Open(bool write);
    void Close();

    // An image without pixels when the stream is missing or holds no image.
    draw2d::Image ReadImage(const std::string& name);
    bool ReadFont(draw2d::FontCollection& fonts, const std::string& name);
    bool ReadText(const std::string& name, std::string& text);
    // Adds folder + name as a new stream; an existing stream is never replaced.
    void Import(const std::string& folder, const std::string& name);

protected:
    ResourceStorage() = default;

private:
    bool ReadBytes(const std::string& name, std::vector<uint8_t>& bytes);

    std::string m_fileName = "guiresources.cmp";
    storage::CompoundFile m_storage;
    bool m_write = false;
};

}  // namespace lobby
