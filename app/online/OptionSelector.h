#pragma once
// A row of options of which one is marked as chosen (table creation's
// players, tiles, farmers and tractors). Each option is a small button named
// "<prefix>_<value>"; pressing it makes it the chosen one.

#include <memory>
#include <string>
#include <vector>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Rect;
class TextureCache;

class OptionSelector final : public Container {
 public:
  static constexpr double OPTION_SCALE = 0.42;
  static constexpr double GAP = 10;

  OptionSelector(TextureCache& textures, const std::string& prefix, std::vector<int> values, int chosen);
  std::string typeName() const override { return "OptionSelector"; }

  int value() const { return values_[chosen_]; }
  // False, with nothing changed, for a value that is not offered.
  bool choose(int value);
  const std::vector<int>& values() const { return values_; }
  Button& option(std::size_t index) const { return *buttons_[index]; }

 private:
  std::vector<int> values_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::shared_ptr<Rect> mark_;
  std::size_t chosen_ = 0;
};

}  // namespace tessaland
