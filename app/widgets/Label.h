#pragma once
// A text placed in a box: aligned horizontally by its style and vertically by
// valign, optionally wrapped to the box's width and shrunk to fit it (a long
// translation on a short button). Labels of one kind can shrink alike, so
// that one long translation does not leave its neighbours at other sizes.

#include <memory>
#include <string>
#include <vector>

#include "app/display/Node.h"
#include "app/display/Text.h"

namespace tessaland {

class Label : public Node {
 public:
  // A box of 0 × 0 leaves the text at the origin at its natural size.
  explicit Label(std::string text = {}, TextStyle style = {}, double boxWidth = 0, double boxHeight = 0,
                 std::string nodeName = {});

  std::string typeName() const override { return "Label"; }

  const std::string& text() const { return text_->text(); }
  void setText(std::string text);
  const TextStyle& style() const { return text_->style(); }
  void setStyle(const TextStyle& style);
  void setBox(double w, double h);
  double boxWidth() const { return boxW_; }
  double boxHeight() const { return boxH_; }
  void setVAlign(VAlign v);
  void setWrap(bool wrap);
  void setShrinkToFit(bool shrink);
  Text& textNode() { return *text_; }
  const Text& textNode() const { return *text_; }
  // The scale the text is drawn at (below 1 when shrunk).
  double textScale() const { return text_->scaleX; }

  // From now on every one of these labels is drawn at the smallest scale
  // that any of them needs to fit its box, whenever any of them changes.
  // The labels must be owned by std::shared_ptr; a label is in one group at most.
  static void shrinkAlike(const std::vector<Label*>& labels);

  std::optional<RectF> contentBounds() const override;
  std::optional<std::string> dumpText() const override { return text_->text(); }

 private:
  struct ShrinkGroup;

  void layout();
  // The scale at which the text fits the box (1 when it fits or need not).
  double fitScale() const;
  void place(double k);

  std::shared_ptr<Text> text_;
  std::shared_ptr<ShrinkGroup> group_;
  double boxW_;
  double boxH_;
  VAlign valign_ = VAlign::Middle;
  bool wrap_ = false;
  bool shrink_ = false;
};

}  // namespace tessaland
