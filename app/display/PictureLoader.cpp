#include "app/display/PictureLoader.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "app/display/Mipmaps.h"

namespace tessaland {

namespace {

bool hasAlpha(SDL_Surface* s) {
  if (s->format->Amask != 0 || SDL_HasColorKey(s)) return true;
  if (const SDL_Palette* palette = s->format->palette) {
    for (int i = 0; i < palette->ncolors; ++i) {
      if (palette->colors[i].a != SDL_ALPHA_OPAQUE) return true;
    }
  }
  return false;
}

// The format SDL would pick for the texture anyway, so that making it copies
// the pixels as they are instead of converting them through another surface.
SurfacePtr inTextureFormat(SurfacePtr s) {
  const Uint32 want = hasAlpha(s.get()) ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB888;
  if (s->format->format == want) return s;
  return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), want, 0));
}

}  // namespace

DecodedPicture decodePicture(const std::filesystem::path& file, bool mipmaps) {
  DecodedPicture out;
  SurfacePtr decoded(IMG_Load(file.string().c_str()));
  if (!decoded) return out;
  if (mipmaps) {
    out.levels = buildMipChain(decoded.get(), mipLevelsNeeded(SMALLEST_MIPMAPPED_SCALE));
  } else if (SurfacePtr level = inTextureFormat(std::move(decoded))) {
    out.levels.push_back(std::move(level));
  }
  return out;
}

PictureLoader::PictureLoader(std::size_t parallel) : parallel_(std::max<std::size_t>(1, parallel)) {
  // SDL_image sets up its decoders on first use; that must not happen on two helpers at once.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

PictureLoader::~PictureLoader() {
  // A future of std::async waits for its reading when it goes.
  jobs_.clear();
}

std::size_t PictureLoader::defaultParallel() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

void PictureLoader::add(const std::string& name, std::filesystem::path file, bool mipmaps) {
  if (queued(name)) return;
  jobs_.push_back({name, std::move(file), mipmaps, {}});
  startMore();
}

bool PictureLoader::queued(const std::string& name) const {
  return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.name == name; });
}

void PictureLoader::startMore() {
  for (Job& job : jobs_) {
    if (started_ >= parallel_) return;
    if (job.result.valid()) continue;
    try {
      job.result = std::async(std::launch::async, [file = job.file, mipmaps = job.mipmaps] {
        DecodedPicture picture = decodePicture(file, mipmaps);
        // SDL frees its per-thread state (the error text) only for threads
        // it made itself.
        SDL_TLSCleanup();
        return picture;
      });
    } catch (const std::system_error&) {
      // No thread to be had: what is left is read when it is taken.
      parallel_ = started_ == 0 ? 1 : started_;
      return;
    }
    ++started_;
  }
}

PictureLoader::Finished PictureLoader::finish(std::deque<Job>::iterator it) {
  Finished out{it->name, it->mipmaps, {}};
  if (it->result.valid()) {
    out.picture = it->result.get();
    --started_;
  } else {
    out.picture = decodePicture(it->file, it->mipmaps);
  }
  jobs_.erase(it);
  startMore();
  return out;
}

std::optional<PictureLoader::Finished> PictureLoader::take(const std::string& name) {
  const auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.name == name; });
  if (it == jobs_.end()) return std::nullopt;
  return finish(it);
}

std::optional<PictureLoader::Finished> PictureLoader::takeIfReady(const std::string& name) {
  const auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.name == name; });
  if (it == jobs_.end() || !it->result.valid() ||
      it->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return std::nullopt;
  }
  return finish(it);
}

std::optional<PictureLoader::Finished> PictureLoader::takeFinished(std::chrono::duration<double, std::milli> wait) {
  using Clock = std::chrono::steady_clock;
  // Readings finish in any order and a future waits for its own only: look
  // at all of them, then sleep a moment on the first.
  constexpr std::chrono::milliseconds LOOK_AGAIN{1};
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(wait);
  while (true) {
    auto first = jobs_.end();
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
      if (!it->result.valid()) continue;
      if (it->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return finish(it);
      if (first == jobs_.end()) first = it;
    }
    const auto left = until - Clock::now();
    if (first == jobs_.end() || left <= Clock::duration::zero()) return std::nullopt;
    first->result.wait_for(std::min<Clock::duration>(left, LOOK_AGAIN));
  }
}

}  // namespace tessaland
