#pragma once
// One table as the table list and the waiting screen show it: a card with
// the creator's table title, a line per seat (the seated nickname or
// "WAITING"), a padlock when it needs a password, its tiles, farmers,
// tractors and seconds per turn, and on the list its JOIN or REJOIN button.

#include <memory>
#include <string>
#include <vector>

#include "app/display/Node.h"
#include "app/online/TableRecord.h"

namespace tessaland {

class Button;
class Image;
class Label;
class TextureCache;

class TableRow final : public Container {
 public:
  static constexpr double WIDTH = 380;
  static constexpr double HEIGHT = 500;
  static constexpr const char* JOIN_NAME = "join_btn";
  static constexpr const char* REJOIN_NAME = "rejoin_btn";

  enum class Action { None, Join, Rejoin };

  TableRow(TextureCache& textures, const TableRecord& table, Action action);
  std::string typeName() const override { return "TableRow"; }

  const TableRecord& table() const { return table_; }
  // The row's button; null without one.
  Button* button() const { return button_.get(); }
  const Image* padlock() const { return padlock_.get(); }
  std::vector<std::string> seatLines() const;
  std::string title() const;

  // "Player k: name", or "WAITING" for a free seat, in the current language.
  static std::string seatLine(const TableRecord& table, int seat);

 private:
  TableRecord table_;
  std::shared_ptr<Label> title_;
  std::vector<std::shared_ptr<Label>> seats_;
  std::shared_ptr<Image> padlock_;
  std::shared_ptr<Button> button_;
};

}  // namespace tessaland
