/*
 * Plays short effects through a replaceable backend that is never null, since a silent one stands
 * in from construction on. One static pointer registers the single live instance, whether
 * instance() made it or a caller did.
 */
#include "app/shell/SoundUtils.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tessaland {

SoundUtils* SoundUtils::current = nullptr;
std::unique_ptr<SoundUtils> SoundUtils::owned;

double SoundUtils::volumeOf(const std::string& name) {
  for (const Sound& sound : CATALOGUE) {
    if (name == sound.name) return sound.volume;
  }
  return DEFAULT_EFFECT_VOLUME;
}

SoundUtils& SoundUtils::instance() {
  if (current == nullptr) owned = std::make_unique<SoundUtils>();
  return *current;
}

void SoundUtils::resetInstanceForTests() {
  owned.reset();
  current = nullptr;
}

SoundUtils::SoundUtils() : backend_(std::make_shared<NullAudioBackend>()) {
  // Thrown before current changes; the destructor does not run for a failed construction, so the
  // first instance stays registered.
  if (current != nullptr) throw std::logic_error(SECOND_INSTANCE_MESSAGE);
  current = this;
}

SoundUtils::~SoundUtils() {
  if (current == this) current = nullptr;
}

void SoundUtils::setBackend(std::shared_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

std::optional<int> SoundUtils::playEffect(const std::string& name, double volume) {
  if (effectsMuted) return std::nullopt;
  // With the default -1, "farmer_effect" plays at 0.7; a given 1.5 is cut to 1.
  const double level = std::clamp(volume < 0 ? volumeOf(name) : volume, 0.0, 1.0);
  std::optional<int> channel = backend_->playEffect(name, level);
  lastEffectChannel = channel;
  return channel;
}

}  // namespace tessaland
