/*
 * Supplies the English rules as data: a language code followed by headings, paragraphs and rows of
 * pictures in reading order. RulesContentArt::build walks the blocks from first to last, so their
 * order here is the order on the page. Pictures are named by figure id and drawn from shared
 * figure data, while the words around them belong to this language alone. The code "EN" ends up in
 * the name of the finished column, as "rules_content_EN".
 */
#include "app/screens/rules/RulesContent.h"

namespace tessaland::rules {

// The ids, such as "road" or "endField", are keys and not text: the French and German rules use
// the same ones in the same order, so renaming one means changing it in each language along with
// the figure. The [num] mark keeps the score out of the caption; captionText gets the caption
// before it is drawn. By the rates in the paragraphs, the road figure comes to 3 * 2 = 6, the
// field to 4 + 4 + 8 = 16 and the farm to 2 * 5 = 10.
RulesText rulesEnglish() {
  // Neighbouring string literals are joined without anything between them, so a piece that ends
  // inside a sentence needs its closing space or two words run together. A numbered or bulleted
  // list is one paragraph with "\n" inside, which keeps paragraph spacing out from between its
  // items. The end-of-game pictures are split over two rows because four cells of at least 300
  // with three gaps of 48 would need 1344, more than the column's 1040. Counts and rates in the
  // prose are plain text and have to be edited by hand when the game's values change.
  return {"EN",
          {
              heading("Welcome to Tessaland"),
              paragraph("Tessaland is a game of laying tiles. Together you build a farm landscape, one tile at a "
                        "time: dirt roads wind between golden fields, and little cloisters and windmills stand in "
                        "the meadows. Put your farmers and tractors on the land to earn points. When the last tile "
                        "has been laid, the player with the most points wins."),

              heading("The tiles"),
              paragraph("There are 82 square tiles of 35 kinds. One of them starts the board; all the others wait "
                        "in the bag. Every tile you lay must touch the board, and each of its sides must match the "
                        "tile next to it: road meets road, field meets field, and open farmland meets open "
                        "farmland."),
              pictures({{"fit", "Every side matches its neighbour."}}),

              heading("Your turn"),
              paragraph("1. The game deals you a tile, and markers show every place where it fits.\n"
                        "2. Drag the tile onto a marker, or tap a marker. Tap the tile to turn it.\n"
                        "3. Press OK to lay it down.\n"
                        "4. Now you may put one of your pieces on the tile you have just laid: tap a place for a "
                        "farmer or a tractor, then press OK again. Press OK without choosing one to keep your "
                        "pieces."),
              paragraph("A tile that fits nowhere is put aside, and another one is drawn."),

              heading("Your pieces"),
              paragraph("Everybody starts with 4 farmers and 3 tractors. A farmer goes on a road, a field, a "
                        "cloister or a windmill; a tractor goes on a farm, the open land between roads and fields. "
                        "You may only put a piece where there is no piece yet on that road, field, cloister, "
                        "windmill or farm, not even somebody else's. Roads and fields that already carry pieces "
                        "may still grow together later."),
              pictures({{"pieces", "4 farmers and 3 tractors"}}),

              heading("Roads"),
              paragraph("A road is finished when both of its ends stop at a house, a crossing, a cloister or a "
                        "windmill, or when it closes into a loop. It scores 2 points for every tile it runs "
                        "across, and its farmers go back to their owners."),
              pictures({{"road", "A finished road over three tiles: [num] points for red."}}),

              heading("Fields"),
              paragraph("A field is finished when hedges close it in all around. A finished field scores 4 points "
                        "for every tile, and 8 for every tile that shows the bonus emblem. Its farmers go back "
                        "too."),
              pictures({{"field", "Three tiles, one of them with the emblem: [num] points for blue."}}),

              heading("Cloisters and windmills"),
              paragraph("A cloister or a windmill is finished when all eight places around it are covered with "
                        "tiles. A finished cloister scores 18 points, a finished windmill 36."),
              pictures({{"cloister", "A finished cloister: [num] points."},
                        {"windmill", "A finished windmill: [num] points."}}),

              heading("Who scores?"),
              paragraph("When a road, field, cloister or windmill is scored, the player with the most farmers on "
                        "it wins the points. When several players have the same number, each of them gets the full "
                        "points. Everybody else gets nothing."),
              pictures({{"majority", "Red has two farmers here and blue only one, so red alone scores [num] "
                                     "points."}}),

              heading("The end of the game"),
              paragraph("The game ends when the last tile has been laid. Then every piece still on the board "
                        "scores once:"),
              paragraph("\u2022 An unfinished road: 2 points for every tile.\n"
                        "\u2022 An unfinished field: 2 points for every tile, 4 for every tile with the emblem.\n"
                        "\u2022 An unfinished cloister: 2 points, and 2 more for every tile around it.\n"
                        "\u2022 An unfinished windmill: nothing at all!\n"
                        "\u2022 A farm: 5 points for every finished field next to it, for the player with the most "
                        "tractors on it."),
              pictures({{"endRoad", "An open road: [num] points."},
                        {"endField", "An open field with the emblem: [num] points."},
                        {"endCloister", "A cloister with three tiles around it: [num] points."}}),
              pictures({{"farm", "This farm touches two finished fields: [num] points for purple."}}),

              heading("Good luck!"),
              paragraph("The player with the most points wins. Have fun on the farm!"),
          }};
}

}  // namespace tessaland::rules
