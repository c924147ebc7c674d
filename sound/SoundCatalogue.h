#pragma once
// Every sound the app plays, under the name it asks for, with how it is made
// and how hard it is compressed.

#include <string_view>
#include <vector>

#include "sound/Dsp.h"

namespace tessaland::sound {

enum class SoundKind { EFFECT, MUSIC };

struct SoundEntry {
  std::string_view name;  // the file is <name>.ogg
  SoundKind kind;
  float quality;          // Vorbis quality
  Sound (*render)();
};

const std::vector<SoundEntry>& soundCatalogue();

}  // namespace tessaland::sound
