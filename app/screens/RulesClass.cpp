/*
 * Lays out the rules screen from back to front: landscape, panel, title and back button, then the
 * page with the scroll container over it. The container is left empty and the title blank, for the
 * view to fill.
 */
#include "app/screens/RulesClass.h"

#include "app/display/Rect.h"
#include "app/screens/MenuArt.h"
#include "app/screens/rules/RulesContentArt.h"
#include "app/shell/Game.h"
#include "app/widgets/ScrollContainer.h"

namespace tessaland {

namespace {
constexpr double PAGE_MARGIN = 20;
}  // namespace

RulesClass::RulesClass(TextureCache& textures) {
  name = "RulesClass";
  addChild(MenuArt::picture(textures, "intro_bg", Game::STAGE_WIDTH, Game::STAGE_HEIGHT, "background"));
  auto panel = MenuArt::picture(textures, "menu_panel", 1220, 730, "panel");
  panel->setPosition(30, 36);
  addChild(panel);
  title_ = MenuArt::label("title", MenuArt::textStyle(56, MenuArt::TITLE_INK, true, HAlign::Center), 140, 70, 1000,
                          72);
  addChild(title_);
  back_ = MenuArt::button(textures, MenuArt::ButtonKind::Back, "back_btn", 70, 58, 0.75);
  addChild(back_);

  // The page reaches 20 beyond the view on every side, so it is 1080 × 614 at (100, 138), and the
  // text does not touch its outline.
  auto page = std::make_shared<Rect>(VIEW_WIDTH + 2 * PAGE_MARGIN, VIEW_HEIGHT + 2 * PAGE_MARGIN,
                                     rules::RulesContentArt::PAGE, "page");
  page->setPosition(VIEW_X - PAGE_MARGIN, VIEW_Y - PAGE_MARGIN);
  page->outlineWidth = 2;
  page->outline = Color::rgb(0xC9B489);
  addChild(page);
  scroll_ = std::make_shared<ScrollContainer>(VIEW_WIDTH, VIEW_HEIGHT, "scrollcontainer");
  scroll_->setPosition(VIEW_X, VIEW_Y);
  scroll_->wheelStep = WHEEL_STEP;
  addChild(scroll_);
}

}  // namespace tessaland
