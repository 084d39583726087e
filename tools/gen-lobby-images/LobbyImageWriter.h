// Writes a drawn picture as the lobby's image files: JPEG for the opaque screens, TIFF with an
// alpha channel for signs and buttons.
#pragma once

#include "platform/draw2d/Image.h"

#include <string>

class LobbyImageWriter {
public:
    static bool WriteJpeg(const draw2d::Image& image, const std::string& path);
    static bool WriteTiff(const draw2d::Image& image, const std::string& path);
};
