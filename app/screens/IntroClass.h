#pragma once
// The intro screen's art: the landscape and the game's name, the main set of
// buttons (the three ways to play, the rules and back to the languages), the
// language set, the close button, the link buttons and the version.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Label;
class TextureCache;

class IntroClass final : public Node {
 public:
  explicit IntroClass(TextureCache& textures);
  std::string typeName() const override { return "IntroClass"; }

  Node& mainSet() const { return *mainSet_; }
  Node& languageSet() const { return *languageSet_; }

  Button& online_btn() const { return *online_; }
  Button& solo_btn() const { return *solo_; }
  Button& pass_btn() const { return *pass_; }
  Button& back_btn() const { return *back_; }
  Button& how_to_play() const { return *rules_; }
  Button& english_btn() const { return *english_; }
  Button& german_btn() const { return *german_; }
  Button& french_btn() const { return *french_; }
  Button& bulgarian_btn() const { return *bulgarian_; }
  Button& close_btn() const { return *close_; }
  Button& share_btn() const { return *share_; }
  Button& web_btn() const { return *web_; }
  Button& fb_btn() const { return *fb_; }
  Button& tw_btn() const { return *tw_; }
  Label& version_txt() const { return *version_; }

 private:
  std::shared_ptr<Node> mainSet_;
  std::shared_ptr<Node> languageSet_;
  std::shared_ptr<Button> online_, solo_, pass_, back_, rules_;
  std::shared_ptr<Button> english_, german_, french_, bulgarian_;
  std::shared_ptr<Button> close_, share_, web_, fb_, tw_;
  std::shared_ptr<Label> version_;
};

}  // namespace tessaland
