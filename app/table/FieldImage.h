#pragma once
// The next-tile area in the colour of the player whose turn it is, with the
// player's name written across its top.

#include <memory>
#include <string>

#include "app/display/Node.h"

namespace tessaland {

class App;
class Label;

class FieldImage : public Container {
 public:
  static constexpr double LABEL_X = 40;
  static constexpr double LABEL_Y = 10;
  static constexpr double LABEL_WIDTH = 230;
  static constexpr double LABEL_HEIGHT = 58;
  static constexpr double LABEL_SIZE = 44;

  // The picture colour + "_field" and the label name + ":".
  FieldImage(App& app, const std::string& colour, const std::string& playerName);

  std::string typeName() const override { return "FieldImage"; }

  const std::string& label() const;

 private:
  std::shared_ptr<Label> label_;
};

}  // namespace tessaland
