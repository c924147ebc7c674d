#pragma once
// Every picture the app draws, made into a texture on its first request and
// kept under its name: one texture per name, however often and with whatever
// flags it is asked for later, until it is released (the menus' art while a
// game is played).
//
// A mipmapped picture read from a file keeps its full level only while the
// board is drawn zoomed in (see Texture.h); it is read again from the file
// on a helper thread when a draw wants it.
//
// Pictures known to be wanted soon can be read ahead on helper threads
// (prefetch); the loop then makes their textures a few at a time between
// frames (makeReadAhead), and a get() of one still being read waits for it.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/display/PictureLoader.h"
#include "app/display/Texture.h"

namespace tessaland {

class TextureCache {
 public:
  struct Request {
    std::string name;
    bool mipmaps = false;
  };

  TextureCache(const Renderer& renderer, std::filesystem::path assetsDir);

  // The texture of `name`, loaded on the first request from <assets>/<name>.png
  // (or .jpg), with mip levels when that first request asks for them. A
  // picture that cannot be read becomes a magenta 64×64 stand-in, so a missing
  // file shows on screen instead of stopping the app; missing() lists them.
  std::shared_ptr<Texture> get(const std::string& name, bool mipmaps = false);
  // The same cache for pictures made at run time: on the first request for
  // `name` the texture is made from `surface`; afterwards `surface` is ignored.
  std::shared_ptr<Texture> fromSurface(const std::string& name, SDL_Surface* surface, bool mipmaps = false);

  // Starts reading these pictures ahead, in this order; a read-ahead
  // counts as the first request of its name. Names made or queued already
  // are skipped, and so are names without a file (their get() reports them).
  void prefetch(const std::vector<Request>& pictures);
  // Makes the textures of read-ahead pictures as their reading finishes,
  // for about budgetMs (one picture may overrun it), waiting for readings
  // meanwhile; the number of read-ahead pictures left.
  std::size_t makeReadAhead(double budgetMs);
  std::size_t readingAhead() const { return loader_.size(); }
  bool readingAhead(const std::string& name) const { return loader_.queued(name); }

  // Forgets the texture of `name`: it goes once no node shows it any longer,
  // and the next request makes it again from its file. Pictures made from
  // surfaces cannot be made again and are kept.
  void release(const std::string& name);

  bool has(const std::string& name) const { return textures_.count(name) > 0; }
  std::size_t size() const { return textures_.size(); }
  const std::vector<std::string>& missing() const { return missing_; }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }

 private:
  std::optional<std::filesystem::path> fileOf(const std::string& name) const;
  // With `file`, a mipmapped picture's full level is left to be made on demand from it.
  std::shared_ptr<Texture> make(const std::string& name, DecodedPicture picture,
                                const std::optional<std::filesystem::path>& file = std::nullopt);
  Texture::FullLevelSource fullLevelSource(const std::string& name, std::filesystem::path file);
  std::shared_ptr<Texture> placeholder(const std::string& name);

  const Renderer& renderer_;
  std::filesystem::path assetsDir_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::vector<std::string> missing_;
  // Full levels read again on demand, one at a time, apart from the read-ahead.
  PictureLoader fullLevels_{1};
  // Expires with the cache: a texture kept past it no longer asks.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
  // Declared last: gone first, waiting for its readings while the rest still exists.
  PictureLoader loader_;
};

}  // namespace tessaland
