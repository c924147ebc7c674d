// tessaland-sound <output dir>: synthesises every sound of the catalogue and
// writes it as <output dir>/<name>.ogg. The sounds are independent, so each
// renders on its own thread; the bytes do not depend on the order.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "sound/OggVorbis.h"
#include "sound/SoundCatalogue.h"

namespace {

std::string makeOne(const tessaland::sound::SoundEntry& entry, const std::filesystem::path& dir) {
  try {
    const tessaland::sound::Sound sound = entry.render();
    const std::string name(entry.name);
    return tessaland::sound::writeOggVorbis((dir / (name + ".ogg")).string(), sound, entry.quality, name);
  } catch (const std::exception& e) {
    return std::string(entry.name) + ": " + e.what();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output dir>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  const auto& catalogue = tessaland::sound::soundCatalogue();
  std::vector<std::future<std::string>> jobs;
  jobs.reserve(catalogue.size());
  for (const auto& entry : catalogue) {
    jobs.push_back(std::async(std::launch::async, makeOne, std::cref(entry), std::cref(dir)));
  }
  int failures = 0;
  for (auto& job : jobs) {
    const std::string error = job.get();
    if (!error.empty()) {
      std::fprintf(stderr, "tessaland-sound: %s\n", error.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
