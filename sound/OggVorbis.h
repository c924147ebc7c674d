#pragma once
// Ogg Vorbis files in and out, through libvorbis.

#include <string>

#include "sound/Dsp.h"

namespace tessaland::sound {

// Encodes at a Vorbis quality in [-0.1, 1] and writes the file through a
// temporary name, so a stopped build never leaves half a file behind. The
// stream serial is fixed: the same sound always gives the same bytes. Vorbis
// keeps the exact length, so a loop written here stays on its beat.
// Returns an empty string on success, else what went wrong.
std::string writeOggVorbis(const std::string& path, const Sound& sound, float quality, const std::string& title);

// Decodes a whole file. Returns an empty string on success, else what went wrong.
std::string readOggVorbis(const std::string& path, Sound& sound);

}  // namespace tessaland::sound
