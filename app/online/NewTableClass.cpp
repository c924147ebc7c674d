/*
 * Places the table-creation widgets at fixed stage positions: background and panel first, then the
 * heading lines, four rows of a label with its option selector, and the buttons. The rows come
 * from parallel arrays walked by one index. Texts and handlers are set later by NewTableView,
 * which also reads the selectors' values.
 */
#include "app/online/NewTableClass.h"

#include "app/online/OptionSelector.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"

namespace tessaland {

namespace {

// Rows step down by 78 from 250, giving 250, 328, 406 and 484, which leaves the last one above the
// buttons at 580.
constexpr double ROWS_TOP = 250;
constexpr double ROW_H = 78;
constexpr double LABEL_X = 150;
constexpr double OPTIONS_X = 430;

}  // namespace

NewTableClass::NewTableClass(TextureCache& textures) {
  name = "NewTableClass";
  addChild(MenuArt::picture(textures, "intro_bg", Game::STAGE_WIDTH, Game::STAGE_HEIGHT, "background"));
  auto panel = MenuArt::picture(textures, "menu_panel", 1120, 730, "panel");
  panel->setPosition(80, 36);
  panel->touchable = false;
  addChild(panel);

  title_ = MenuArt::label("title_txt", MenuArt::textStyle(56, MenuArt::TITLE_INK, true, HAlign::Center), 140, 72,
                          1000, 70);
  settings_ = MenuArt::label("settings_txt", MenuArt::textStyle(34, MenuArt::INK, true, HAlign::Center), 140, 150,
                             1000, 46);
  error_ = MenuArt::label("error_txt", MenuArt::textStyle(24, Color::rgb(0xA01808), true, HAlign::Center), 140, 198,
                          1000, 40);
  for (const auto& l : {title_, settings_, error_}) {
    l->touchable = false;
    addChild(l);
  }

  // The index ties these arrays to the accessors in the header: 0 players, 1 tiles, 2 farmers, 3
  // tractors. Reordering a row here means changing the accessors too, or the view would send one
  // option's value as another's.
  const char* names[] = {"players_txt", "tiles_txt", "farmers_txt", "tractors_txt"};
  const char* prefixes[] = {"players", "tiles", "farmers", "tractors"};
  const std::vector<int> options[] = {{2, 3, 4, 5}, {40, 60, 80, 100, 120}, {2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5}};
  // Each default is one of the options of its own row, such as 80 among 40 to 120; keep that when
  // the lists change.
  const int defaults[] = {2, 80, 4, 3};
  for (int i = 0; i < 4; ++i) {
    const double y = ROWS_TOP + i * ROW_H;
    labels_[i] = MenuArt::label(names[i], MenuArt::textStyle(30, MenuArt::INK, true), LABEL_X, y, 300, 40);
    labels_[i]->touchable = false;
    addChild(labels_[i]);
    selectors_[i] = std::make_shared<OptionSelector>(textures, prefixes[i], options[i], defaults[i]);
    selectors_[i]->setPosition(OPTIONS_X, y);
    addChild(selectors_[i]);
  }

  setPass_ = MenuArt::button(textures, MenuArt::ButtonKind::Small, "set_pass_btn", 400, 580);
  create_ = MenuArt::button(textures, MenuArt::ButtonKind::Small, "create_btn", 700, 580);
  back_ = MenuArt::button(textures, MenuArt::ButtonKind::Back, "back_btn", 36, Game::STAGE_HEIGHT - 120 - 16, 0.9);
  for (const auto& b : {setPass_, create_, back_}) addChild(b);
}

}  // namespace tessaland
