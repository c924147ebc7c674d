#include "sound/SoundCatalogue.h"

#include "sound/Effects.h"
#include "sound/Music.h"

namespace tessaland::sound {

const std::vector<SoundEntry>& soundCatalogue() {
  // Effects are short and transient, so a middling quality costs little; the
  // music is long and gentle, so a low one keeps it small without audible loss.
  static const std::vector<SoundEntry> catalogue = {
      {"place_tile_effect", SoundKind::EFFECT, 0.4f, placeTileEffect},
      {"place_tile_others", SoundKind::EFFECT, 0.4f, placeTileOthers},
      {"follower_effect", SoundKind::EFFECT, 0.4f, followerEffect},
      {"farmer_effect", SoundKind::EFFECT, 0.4f, farmerEffect},
      {"score_small", SoundKind::EFFECT, 0.4f, scoreSmall},
      {"noTime", SoundKind::EFFECT, 0.4f, noTime},
      {"winner", SoundKind::EFFECT, 0.4f, winner},
      {"loser", SoundKind::EFFECT, 0.4f, loser},
      {"Vududoz", SoundKind::MUSIC, 0.1f, composeTableLoop},
      {"music_intro_farm", SoundKind::MUSIC, 0.2f, composeIntroTune},
  };
  return catalogue;
}

}  // namespace tessaland::sound
