#pragma once
// Reads picture files into the pixels of their textures, ahead of need and
// on helper threads: decoding the PNG files is most of the start-up's work,
// and it needs nothing from the loop. Only file reading and pixel work run
// there; the loop's thread asks, takes the finished pixels and makes the
// textures, so the renderer and the scene are never touched off it.
//
// A few pictures are read at a time, and a finished picture counts until it
// is taken, so reading ahead never holds more than that many in memory.

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/display/SdlHandles.h"

namespace tessaland {

// The surfaces of one texture: level 0, then its mip levels when asked for.
// Empty when the file could not be read.
struct DecodedPicture {
  std::vector<SurfacePtr> levels;
};

// Reads `file` into surfaces the renderers take as they are (RGB888 when
// the picture is opaque, RGBA32 when it has alpha), with the mip levels a
// picture drawn down to SMALLEST_MIPMAPPED_SCALE needs when `mipmaps` is
// set. Safe on any thread once SDL_image is initialised.
DecodedPicture decodePicture(const std::filesystem::path& file, bool mipmaps);

class PictureLoader {
 public:
  struct Finished {
    std::string name;
    bool mipmaps = false;
    DecodedPicture picture;
  };

  // At most `parallel` pictures (at least 1) are read or wait to be taken at a time.
  explicit PictureLoader(std::size_t parallel = defaultParallel());
  // Waits for the reads in progress.
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  // One helper fewer than the machine has cores, between 1 and 4.
  static std::size_t defaultParallel();

  // Queues the picture behind those asked for earlier; a name already queued is ignored.
  void add(const std::string& name, std::filesystem::path file, bool mipmaps);
  bool queued(const std::string& name) const;
  std::size_t size() const { return jobs_.size(); }

  // Takes the picture out of the queue: waits for it while it is being read,
  // reads it on this thread when its turn has not come. None when not queued.
  std::optional<Finished> take(const std::string& name);
  // Takes that picture only if its reading has finished; never waits.
  std::optional<Finished> takeIfReady(const std::string& name);
  // Takes a picture whose reading has finished, waiting up to `wait` for one
  // while any is being read.
  std::optional<Finished> takeFinished(std::chrono::duration<double, std::milli> wait = {});

 private:
  struct Job {
    std::string name;
    std::filesystem::path file;
    bool mipmaps = false;
    // Valid once its reading has started.
    std::future<DecodedPicture> result;
  };
  // Starts the next queued reads while fewer than parallel_ are under way.
  void startMore();
  Finished finish(std::deque<Job>::iterator it);

  std::size_t parallel_;
  std::size_t started_ = 0;
  std::deque<Job> jobs_;
};

}  // namespace tessaland
