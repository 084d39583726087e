// Reading the resource descriptions: annotations of the main effect's parameter that bears a
// resource's name ("file", "autouse", "miplevels", "size_cx", "size_cy", "typeface", "size", "weight").
// Each reader fails without the main effect's object or without the description.
#pragma once

#include "platform/gfx/Effect.h"
#include "platform/gfx/RenderToSurface.h"
#include "platform/gfx/Texture.h"

#include <string>

gfx::D3DXHANDLE FindResourceDescription(const std::string& name);
// A present annotation must hold a non-empty string; an absent one takes the default when given.
bool GetStringAnnotation(gfx::D3DXHANDLE parameter, const char* key, std::string& text, const char* defaultText);
// Present but unreadable: the default is stored when given and the result is false.
bool GetIntAnnotation(gfx::D3DXHANDLE parameter, const char* key, int& value, const int* defaultValue);

bool GetMeshDescription(const std::string& name, std::string& file);
bool GetTextureDescription(const std::string& name, std::string& file, int& autouse);
bool GetFontDescription(const std::string& name, std::string& typeface, int& size, int& weight);
bool GetMipLevels(const std::string& name, int& levels);
bool GetRenderTargetSize(const std::string& name, int& width, int& height);

// A render-target texture in the back-buffer format (a plain default-pool texture when the device refuses).
bool CreateRenderTargetTexture(int width, int height, gfx::IDirect3DTexture9*& texture);
// A render-to-surface of the texture's level-0 size and format, with a matching depth-stencil buffer.
bool CreateRenderToSurfaceFor(gfx::IDirect3DTexture9* texture, gfx::ID3DXRenderToSurface*& object);
