/*
 * Both playing methods append a Call to one shared log before they look at the missing set, so a
 * refused name still shows up there. A test fills missing first, drives the code that plays
 * sounds, then compares the log with what it expects.
 */
#pragma once
// Records every call; plays every name it is not told is missing.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/platform/AudioBackend.h"

namespace tessaland::testing {

class FakeAudioBackend final : public AudioBackend {
 public:
  struct Call {
    std::string what;  // "effect", "music", "stop", "volume"
    std::string name;
    double volume = 0;
    int repeats = 0;
    bool operator==(const Call&) const = default;
  };

  std::optional<int> playEffect(const std::string& name, double volume) override {
    calls.push_back({"effect", name, volume, 0});
    if (missing.count(name)) return std::nullopt;
    // A missing name uses up no number: with "b" missing, playing a, b, c gives 1, nullopt, 2.
    return nextChannel++;
  }
  bool playMusic(const std::string& name, double volume, int repeats) override {
    calls.push_back({"music", name, volume, repeats});
    return missing.count(name) == 0;
  }
  void stopMusic() override { calls.push_back({"stop", "", 0, 0}); }
  void setMusicVolume(double volume) override { calls.push_back({"volume", "", volume, 0}); }

  // The swap leaves calls empty, so the next take() holds just what came after this one.
  std::vector<Call> take() {
    std::vector<Call> out;
    out.swap(calls);
    return out;
  }

  std::vector<Call> calls;
  std::set<std::string> missing;
  int nextChannel = 1;
};

}  // namespace tessaland::testing
