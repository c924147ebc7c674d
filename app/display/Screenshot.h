#pragma once
// Pictures of what the renderer has drawn: for headless shots and the bug
// report's screenshot.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "display/Renderer.h"
#include "display/SdlHandles.h"

namespace tessaland {

// The renderer's present picture (call after drawing, before presenting).
SurfacePtr readPixels(const Renderer& renderer);
bool savePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error = nullptr);
// The surface as PNG file bytes; empty when encoding fails.
std::vector<std::uint8_t> encodePng(SDL_Surface* surface);

}  // namespace tessaland
