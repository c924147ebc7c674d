#pragma once
// The table list's art: the landscape, the title, the error line, the note
// shown when no table is listed, the strip of table rows and back.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Label;
class ScrollContainer;
class TextureCache;

class TablesClass final : public Node {
 public:
  explicit TablesClass(TextureCache& textures);
  std::string typeName() const override { return "TablesClass"; }

  Label& title_txt() const { return *title_; }
  Label& error_txt() const { return *error_; }
  Label& empty_txt() const { return *empty_; }
  ScrollContainer& strip() const { return *strip_; }
  Button& back_btn() const { return *back_; }

 private:
  std::shared_ptr<Label> title_, error_, empty_;
  std::shared_ptr<ScrollContainer> strip_;
  std::shared_ptr<Button> back_;
};

}  // namespace tessaland
