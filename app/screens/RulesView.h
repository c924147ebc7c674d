#pragma once
// The rules screen: the rules of the current language in a column that a
// finger drags up and down (the wheel scrolls it on the desktop).

#include "app/shell/BaseView.h"

namespace tessaland {

class RulesClass;

class RulesView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::RulesView";

  std::string qualifiedName() const override { return QUALIFIED_NAME; }

  void onAddedToStage() override;
  void onBack() override;
  // The picture of the rules is drawn again at the new size.
  void onResize(int width, int height) override;

  RulesClass& art() const { return *art_; }
  // The rules shown: "rules_content_" and the language code.
  Node& content() const { return *content_; }

 private:
  void showContent();

  RulesClass* art_ = nullptr;
  std::shared_ptr<Node> content_;
};

}  // namespace tessaland
