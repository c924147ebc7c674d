#pragma once
// The app's sounds under their fixed names, and the player of the short
// effects. Music is started through MusicChannel from the same table.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/AudioBackend.h"

namespace tessaland {

class SoundUtils {
 public:
  static constexpr const char* SECOND_INSTANCE_MESSAGE =
      "You cannot construct this singleton, use get instance!!";

  static constexpr const char* PLACE_TILE_EFFECT = "place_tile_effect";
  static constexpr const char* BUTTON_CLICK = PLACE_TILE_EFFECT;
  static constexpr const char* PLACE_TILE_OTHERS = "place_tile_others";
  static constexpr const char* FOLLOWER_EFFECT = "follower_effect";
  static constexpr const char* FARMER_EFFECT = "farmer_effect";
  static constexpr const char* SCORE_SMALL = "score_small";
  static constexpr const char* NO_TIME = "noTime";
  static constexpr const char* WINNER = "winner";
  static constexpr const char* LOSER = "loser";
  static constexpr const char* MUSIC_BG = "Vududoz";
  static constexpr const char* MUSIC_INTRO = "music_intro_farm";

  static constexpr double DEFAULT_EFFECT_VOLUME = 0.8;
  static constexpr double MUSIC_BG_VOLUME = 0.3;
  static constexpr double MUSIC_INTRO_VOLUME = 0.6;

  enum class Kind { Effect, Music };
  struct Sound {
    const char* name;
    Kind kind;
    double volume;
  };
  // Every sound the app plays, with the volume it is played at.
  static constexpr std::array<Sound, 10> CATALOGUE{{
      {PLACE_TILE_EFFECT, Kind::Effect, 0.8},
      {PLACE_TILE_OTHERS, Kind::Effect, 0.8},
      {FOLLOWER_EFFECT, Kind::Effect, 1.0},
      {FARMER_EFFECT, Kind::Effect, 0.7},
      {SCORE_SMALL, Kind::Effect, 0.8},
      {NO_TIME, Kind::Effect, 0.8},
      {WINNER, Kind::Effect, 1.0},
      {LOSER, Kind::Effect, 1.0},
      {MUSIC_BG, Kind::Music, MUSIC_BG_VOLUME},
      {MUSIC_INTRO, Kind::Music, MUSIC_INTRO_VOLUME},
  }};

  // The catalogue volume of name; DEFAULT_EFFECT_VOLUME for a name not in it.
  static double volumeOf(const std::string& name);

  // The one sound player, made on first use.
  static SoundUtils& instance();
  // Drops the instance instance() made. Tests only.
  static void resetInstanceForTests();

  // Throws std::logic_error(SECOND_INSTANCE_MESSAGE) while another instance lives.
  SoundUtils();
  ~SoundUtils();
  SoundUtils(const SoundUtils&) = delete;
  SoundUtils& operator=(const SoundUtils&) = delete;

  // Where sounds are played; silence until the app sets one. Null restores silence.
  void setBackend(std::shared_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // Nothing while effects are muted. Otherwise a new playback of name at
  // volume, or at its catalogue volume when volume is negative; the channel,
  // which is also remembered as the last effect's.
  std::optional<int> playEffect(const std::string& name, double volume = -1);

  // Set by the table's settings dialog; lasts for the run, never stored.
  bool effectsMuted = false;
  std::optional<int> lastEffectChannel;

 private:
  static SoundUtils* current;
  static std::unique_ptr<SoundUtils> owned;

  std::shared_ptr<AudioBackend> backend_;
};

}  // namespace tessaland
