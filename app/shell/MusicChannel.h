#pragma once
// The app's one background music channel, class-wide as the screens' base
// class keeps it. Screens start and stop music through it; the settings
// dialog switches it off and on; the app's life cycle dims it to 0 in the
// background and restores it on return.

#include <string>

namespace tessaland {

class MusicChannel {
 public:
  // Repeats of a looping music: long enough to outlast any visit.
  static constexpr int LOOP_REPEATS = 999;

  MusicChannel() = delete;

  // The volume the music should have while the app is in front (0 when the
  // player switched music off); the volume the last music started with.
  static double musicChannelVolume;
  static double musicChannelVolumeDef;

  // Stops the music and starts name from its beginning, played repeats times,
  // at volume; both volumes above become volume. Started in the background,
  // it plays silently until the app comes back.
  static void play(const std::string& name, double volume = 1, int repeats = 1);
  // play with LOOP_REPEATS when loop is set, else once.
  static void playBGMusic(const std::string& name, bool loop, double volume = 1);
  static void stop();
  // Sets the playing music's volume, when there is music.
  static void setVolume(double volume);
  // The settings dialog's music switch: on gives the default volume, off 0,
  // to the playing music at once and to the return from the background.
  static void setMusicEnabled(bool enabled);

  // The app went to the background / came back to the front.
  static void appDeactivated();
  static void appActivated();

  static bool hasMusic() { return playing; }
  static const std::string& musicName() { return name; }
  static bool inBackground() { return background; }

  // Back to the state at the start of a run. Tests only.
  static void resetForTests();

 private:
  static bool playing;
  static bool background;
  static std::string name;
};

}  // namespace tessaland
