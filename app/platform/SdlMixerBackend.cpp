#include "app/platform/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

namespace tessaland {

namespace fs = std::filesystem;

namespace {

constexpr int EFFECT_GROUP = 1;

int mixVolume(double volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

// Sound names are ours, but a name is never allowed to leave the folder.
bool isPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name != "." && name != "..";
}

}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void SdlMixerBackend::MusicDeleter::operator()(_Mix_Music* music) const { Mix_FreeMusic(music); }

fs::path SdlMixerBackend::defaultSoundFolder() {
  fs::path program;
  if (char* base = SDL_GetBasePath()) {
    program = base;
    SDL_free(base);
  } else {
    program = fs::current_path();
  }
  return (program / ".." / "assets" / "sound").lexically_normal();
}

SdlMixerBackend::SdlMixerBackend(fs::path soundFolder) : folder_(std::move(soundFolder)) {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::cerr << "sound: no audio (" << SDL_GetError() << "); playing silently\n";
      return;
    }
    startedAudio_ = true;
  }
  // Decoders load on demand as well; asking here only makes the first effect quicker.
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    std::cerr << "sound: cannot open the audio device (" << Mix_GetError()
              << "); playing silently\n";
    Mix_Quit();
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedAudio_ = false;
    return;
  }
  open_ = true;
  // The music streams on the mixer's music stream; every channel is an effect's.
  Mix_AllocateChannels(EFFECT_CHANNELS);
  Mix_GroupChannels(0, EFFECT_CHANNELS - 1, EFFECT_GROUP);
}

SdlMixerBackend::~SdlMixerBackend() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  music_.reset();
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::sound(const std::string& name) {
  if (!open_) return nullptr;
  auto it = chunks_.find(name);
  if (it != chunks_.end()) return it->second.get();
  Chunk chunk;
  if (isPlainName(name)) {
    const fs::path file = folder_ / (name + EXTENSION);
    // The file is closed here: the mixer leaves it open when it cannot tell
    // the format.
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
      chunk.reset(Mix_LoadWAV_RW(rw, 0));
      SDL_RWclose(rw);
    }
    if (!chunk) std::cerr << "sound: cannot load " << file.string() << "; it stays silent\n";
  }
  return chunks_.emplace(name, std::move(chunk)).first->second.get();
}

bool SdlMixerBackend::hasSound(const std::string& name) { return sound(name) != nullptr; }

std::optional<int> SdlMixerBackend::playEffect(const std::string& name, double volume) {
  Mix_Chunk* chunk = sound(name);
  if (chunk == nullptr) return std::nullopt;
  int channel = Mix_GroupAvailable(EFFECT_GROUP);
  if (channel < 0) {
    channel = Mix_GroupOldest(EFFECT_GROUP);
    if (channel < 0) return std::nullopt;
    Mix_HaltChannel(channel);
  }
  // Volume first, so the start is not heard at the channel's previous level.
  Mix_Volume(channel, mixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, 0) < 0) return std::nullopt;
  return channel;
}

bool SdlMixerBackend::playMusic(const std::string& name, double volume, int repeats) {
  if (!open_) return false;
  Mix_HaltMusic();
  if (name != musicName_ || !music_) {
    music_.reset();
    musicName_ = name;
    if (isPlainName(name)) {
      const fs::path file = folder_ / (name + EXTENSION);
      // Read by its content, as the effects are, not by its name's ending.
      if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) music_.reset(Mix_LoadMUS_RW(rw, 1));
      if (!music_) std::cerr << "sound: cannot load " << file.string() << "; it stays silent\n";
    }
  }
  if (!music_) return false;
  Mix_VolumeMusic(mixVolume(volume));
  return Mix_PlayMusic(music_.get(), std::max(1, repeats)) == 0;
}

void SdlMixerBackend::stopMusic() {
  if (open_) Mix_HaltMusic();
}

void SdlMixerBackend::setMusicVolume(double volume) {
  if (open_) Mix_VolumeMusic(mixVolume(volume));
}

}  // namespace tessaland
