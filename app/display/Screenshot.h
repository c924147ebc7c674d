#pragma once
// Pictures of what the renderer has drawn: for headless shots and the bug
// report's screenshot.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/display/Renderer.h"
#include "app/display/SdlHandles.h"

namespace tessaland {

class Node;

// The renderer's present picture (call after drawing, before presenting).
SurfacePtr readPixels(const Renderer& renderer);
bool savePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error = nullptr);
// The layer alone, over black, drawn so that a stage of stageW × stageH
// pixels fills a w × h picture (the bug report's shot at the design size,
// whatever the window). Drawn into a texture of its own, so the screen and
// its back buffer are left as they were. Null when the renderer cannot draw
// into textures.
SurfacePtr drawToPicture(const Renderer& renderer, const Node& layer, int stageW, int stageH, int w, int h);
// The surface as PNG file bytes; empty when encoding fails.
std::vector<std::uint8_t> encodePng(SDL_Surface* surface);

}  // namespace tessaland
