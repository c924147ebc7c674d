/*
 * Holds the widgets of the table-creation screen and hands them out as plain references, so
 * NewTableView can fill and read them without sharing ownership. A reference must not be kept
 * longer than this node.
 */
#pragma once
// Table creation's art: title, the "Settings" heading, the four rows of
// options with their labels, the error line, CREATE, "Set pass" and back.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Label;
class OptionSelector;
class TextureCache;

class NewTableClass final : public Node {
 public:
  explicit NewTableClass(TextureCache& textures);
  std::string typeName() const override { return "NewTableClass"; }

  Label& title_txt() const { return *title_; }
  Label& settings_txt() const { return *settings_; }
  // Index i in labels_ and selectors_ means the same row, in the order the constructor fills them:
  // players, tiles, farmers, tractors.
  Label& players_txt() const { return *labels_[0]; }
  Label& tiles_txt() const { return *labels_[1]; }
  Label& farmers_txt() const { return *labels_[2]; }
  Label& tractors_txt() const { return *labels_[3]; }
  Label& error_txt() const { return *error_; }
  OptionSelector& players() const { return *selectors_[0]; }
  OptionSelector& tiles() const { return *selectors_[1]; }
  OptionSelector& farmers() const { return *selectors_[2]; }
  OptionSelector& tractors() const { return *selectors_[3]; }
  Button& create_btn() const { return *create_; }
  Button& set_pass_btn() const { return *setPass_; }
  Button& back_btn() const { return *back_; }

 private:
  // All of these are set in the constructor, which is why the accessors dereference them without a
  // test.
  std::shared_ptr<Label> title_, settings_, error_;
  std::shared_ptr<Label> labels_[4];
  std::shared_ptr<OptionSelector> selectors_[4];
  std::shared_ptr<Button> create_, setPass_, back_;
};

}  // namespace tessaland
