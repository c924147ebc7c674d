/*
 * Checks the tile table returned by tilesInit() from several sides: numbering and totals, rules
 * that each row must meet on its own, a few rows picked by number, and a field-by-field comparison
 * with a second copy kept as text. The text goes through split, codeOf, slotOf and parseRow, which
 * build the same TileRow type the table uses. A malformed cell is mostly reported as a non-fatal
 * failure and replaced by a fallback, so one bad cell does not hide the rest; std::stoi is the
 * exception and throws on text that holds no number.
 */
#include "core/model/TileCatalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Region.h"
#include "tests/core/model/ModelPrinters.h"

namespace tessaland {
namespace {

// Answers only whether a side is a field at all, not whether it joins other sides, because the
// result is compared with the wall flags.
bool isFieldCode(Feature f) {
  return f == Feature::F || f == Feature::FC || f == Feature::FM;
}

// Looks at all N slots, so for a row's features the centre slot is counted along with the four
// sides.
template <std::size_t N>
int countOf(const std::array<Feature, N>& a, Feature f) {
  int n = 0;
  for (Feature x : a) n += x == f ? 1 : 0;
  return n;
}

TEST(CatalogueTest, TotalsAndRowNumbering) {
  const auto& rows = tilesInit();
  ASSERT_EQ(rows.size(), 35u);
  int total = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Row i holds pic i + 1. NamedRows depends on this when it indexes the table with pic - 1.
    EXPECT_EQ(rows[i].pic, static_cast<int>(i) + 1);
    EXPECT_GT(rows[i].count, 0) << "pic " << rows[i].pic;
    // Compares addresses, not contents: the lookup has to return the table's own row, and an equal
    // copy would fail.
    EXPECT_EQ(tileRowForPic(rows[i].pic), &rows[i]);
    total += rows[i].count;
  }
  // The sum is held against both the constant and a literal, so changing the table and TOTAL_TILES
  // together still fails until 82 is changed too.
  EXPECT_EQ(total, TOTAL_TILES);
  EXPECT_EQ(total, 82);
  // 0 and 36 lie just outside the valid range 1 to 35. Such numbers must give null and not a
  // neighbouring row.
  for (int pic : {-1, 0, 36, 1000}) EXPECT_EQ(tileRowForPic(pic), nullptr) << pic;
}

TEST(CatalogueTest, RowsKeepTheirInvariants) {
  for (const TileRow& row : tilesInit()) {
    SCOPED_TRACE("pic " + std::to_string(row.pic));
    // The farm traversal reads the walls, the region traversal the codes:
    // they must describe the same fields.
    for (std::size_t side = 0; side < 4; ++side) {
      // Pic 6, for example, has the sides FC, N, FC, N and therefore the walls y, n, y, n.
      EXPECT_EQ(row.farmWalls[side], isFieldCode(row.features[side])) << "side " << side;
    }
    // A plain R side comes in pairs, the two ends of one road through the tile: pic 4 (N, FC, R,
    // R) gives 2. Roads that end on the tile use RE, of which pic 22 has three, and the two codes
    // are never mixed in one row.
    const int roads = countOf(row.features, Feature::R);
    EXPECT_TRUE(roads == 0 || roads == 2) << roads << " road sides";
    EXPECT_FALSE(roads > 0 && countOf(row.features, Feature::RE) > 0);
    // F and FM sides count as joined, FC sides as separate, and a row may use only one of the two
    // sorts. Pic 3 gives 3 joined and no FC, pic 30 gives none joined and four FC.
    const int joinedFields = countOf(row.features, Feature::F) + countOf(row.features, Feature::FM);
    EXPECT_FALSE(joinedFields > 0 && countOf(row.features, Feature::FC) > 0);

    // A side code is never a centre code and the reverse.
    for (std::size_t side = 0; side < 4; ++side) {
      EXPECT_NE(row.features[side], Feature::C);
      EXPECT_NE(row.features[side], Feature::C2);
    }
    // The expected centre is chosen by pic number, so the two pic tests and the table are checked
    // against each other.
    const Feature centre = row.features[Region::CENTER];
    if (isCloisterPic(row.pic)) {
      EXPECT_EQ(centre, Feature::C);
    } else if (isWindmillPic(row.pic)) {
      EXPECT_EQ(centre, Feature::C2);
    } else {
      EXPECT_EQ(centre, Feature::N);
    }

    // One tractor place at most per farm of the tile.
    std::map<int, int> pointsPerFarm;
    // farms[q] numbers the farm that quadrant q belongs to, and quadrants with equal numbers share
    // one farm. Pic 1 has farms 0 1 1 0 with places in quadrants 0 and 1, so farms 0 and 1 get one
    // each; another place in quadrant 2 would raise farm 1 to 2 and fail.
    for (std::size_t q = 0; q < 4; ++q) {
      EXPECT_GE(row.farms[q], 0);
      EXPECT_LE(row.farms[q], 3);
      if (row.quadLoc[q]) ++pointsPerFarm[row.farms[q]];
    }
    // Farms without a place never enter the map, so having none is allowed, as on pic 5.
    for (const auto& [farm, n] : pointsPerFarm) EXPECT_LE(n, 1) << "farm " << farm;

    // A farmer place only where there is something to stand on, and every
    // point inside the picture.
    for (std::size_t s = 0; s < 5; ++s) {
      if (row.featLoc[s]) {
        // Holds in one direction only: a slot with a code may lack a place. Pic 3 has three FM
        // sides but a place only on the first of them.
        EXPECT_NE(row.features[s], Feature::N) << "slot " << s;
      }
    }
    // An empty slot passes. TILE_SIZE itself is already outside, as coordinates start at 0.
    auto inside = [](const MarkerSlot& p) {
      return !p || (p->x >= 0 && p->x < TILE_SIZE && p->y >= 0 && p->y < TILE_SIZE);
    };
    for (const auto& p : row.quadLoc) EXPECT_TRUE(inside(p));
    for (const auto& p : row.featLoc) EXPECT_TRUE(inside(p));
  }
}

TEST(CatalogueTest, NamedRows) {
  const auto& rows = tilesInit();
  // Lists the quadrants of a pic that have a tractor place, in ascending order, so the result can
  // be compared with a literal vector.
  auto tractorPlaces = [&](int pic) {
    std::vector<std::size_t> qs;
    for (std::size_t q = 0; q < 4; ++q) {
      if (rows[static_cast<std::size_t>(pic - 1)].quadLoc[q]) qs.push_back(q);
    }
    return qs;
  };
  // Both pics have farms but no tractor place: pic 5 has a single farm, pic 7 has two.
  EXPECT_TRUE(tractorPlaces(5).empty());
  EXPECT_TRUE(tractorPlaces(7).empty());
  ASSERT_EQ(tractorPlaces(18), (std::vector<std::size_t>{Quadrant::TOP_RIGHT}));
  const TileRow& r18 = rows[17];
  // The farms of pic 18 are 0 1 1 0, so its one place serves the whole right half, and the left
  // half is a farm without a place.
  EXPECT_EQ(r18.farms[Quadrant::TOP_RIGHT], r18.farms[Quadrant::BOTTOM_RIGHT]);
  EXPECT_NE(r18.farms[Quadrant::TOP_RIGHT], r18.farms[Quadrant::TOP_LEFT]);

  // Twin kinds differ only in picture and count.
  for (auto [a, b] : {std::pair{9, 16}, std::pair{24, 27}}) {
    // pic and count are left out of the comparison on purpose: 9 and 16 have counts 5 and 1, 24
    // and 27 have 3 and 4.
    TileRow ra = rows[static_cast<std::size_t>(a - 1)];
    TileRow rb = rows[static_cast<std::size_t>(b - 1)];
    EXPECT_EQ(ra.features, rb.features) << a << "/" << b;
    EXPECT_EQ(ra.farms, rb.farms) << a << "/" << b;
    EXPECT_EQ(ra.farmWalls, rb.farmWalls) << a << "/" << b;
    EXPECT_EQ(ra.quadLoc, rb.quadLoc) << a << "/" << b;
    EXPECT_EQ(ra.featLoc, rb.featLoc) << a << "/" << b;
  }

  std::set<int> withCentre;
  for (const auto& row : rows) {
    if (row.features[Region::CENTER] != Feature::N) withCentre.insert(row.pic);
  }
  // Comparing the whole set catches an unexpected centre as well as a missing one.
  EXPECT_EQ(withCentre, (std::set<int>{10, 11, 12, 35}));
  EXPECT_TRUE(isCloisterPic(10) && isCloisterPic(11) && !isCloisterPic(12));
  EXPECT_TRUE(isWindmillPic(12) && isWindmillPic(35) && !isWindmillPic(10));
}

// The catalogue written out as a plain text table, one kind per line. Parsed here
// by plain text splitting, independently of the C++ table, so a slip in either
// shows up as a difference.
constexpr std::string_view CATALOGUE_TEXT = R"(
| 1 | 3 | N | R | FC | R | N | 0 1 1 0 | n n y n | 113,142; 347,416; –; – | –; 256,256; 435,242; –; – |
| 2 | 3 | FM | FM | N | N | N | 0 0 0 0 | y y n n | –; –; 330,330; – | 200,80; –; –; –; – |
| 3 | 2 | FM | FM | FM | RE | N | 0 1 1 0 | y y y n | –; –; 380,450; 245,245 | 360,70; –; –; 270,380; – |
| 4 | 3 | N | FC | R | R | N | 0 0 1 0 | n y n n | –; –; 405,415; 97,258 | –; 250,70; 300,300; –; – |
| 5 | 2 | FM | FM | FM | FM | N | 0 0 0 0 | y y y y | –; –; –; – | 256,256; –; –; –; – |
| 6 | 2 | FC | N | FC | N | N | 0 0 0 0 | y n y n | 247,190; –; –; – | 60,265; –; 450,265; –; – |
| 7 | 2 | FM | N | FM | N | N | 0 0 1 1 | y n y n | –; –; –; – | –; –; 256,256; –; – |
| 8 | 1 | F | F | F | RE | N | 0 1 1 0 | y y y n | –; –; 380,450; 245,245 | 360,70; –; –; 270,380; – |
| 9 | 5 | R | N | N | R | N | 0 0 0 1 | n n n n | –; 256,116; –; 100,420 | 200,310; –; –; –; – |
| 10 | 3 | N | N | N | RE | C | 0 0 0 0 | n n n n | 113,80; –; –; – | –; –; –; 260,420; 279,240 |
| 11 | 3 | N | N | N | N | C | 0 0 0 0 | n n n n | 400,400; –; –; – | –; –; –; –; 279,240 |
| 12 | 3 | RE | N | RE | RE | C2 | 0 0 1 2 | n n n n | 400,95; –; 400,400; 120,400 | 80,250; –; 455,250; 250,400; 256,256 |
| 13 | 3 | F | F | F | N | N | 0 0 0 0 | y y y n | 260,320; –; –; – | 320,100; –; –; –; – |
| 14 | 3 | F | F | N | N | N | 0 0 0 0 | y y n n | –; –; 300,300; – | 90,90; –; –; –; – |
| 15 | 2 | N | N | FC | FC | N | 0 0 0 0 | n n y y | 160,140; –; –; – | –; –; 439,120; 247,440; – |
| 16 | 1 | R | N | N | R | N | 0 0 0 1 | n n n n | –; 256,116; –; 100,420 | 200,310; –; –; –; – |
| 17 | 3 | N | RE | FC | RE | N | 0 1 1 0 | n n y n | 96,66; 363,430; –; – | –; 256,120; 440,247; 255,405; – |
| 18 | 2 | N | F | N | F | N | 0 1 1 0 | n y n y | –; 384,256; –; – | –; 128,256; –; –; – |
| 19 | 1 | RE | RE | RE | RE | N | 0 1 2 3 | n n n n | 120,120; 400,120; 390,405; 110,400 | 80,260; 270,90; 440,250; 250,420; – |
| 20 | 2 | F | F | R | R | N | 0 0 1 0 | y y n n | 240,240; –; 427,427; – | 90,90; –; 340,340; –; – |
| 21 | 3 | N | N | FC | N | N | 0 0 0 0 | n n y n | 220,256; –; –; – | –; –; 450,226; –; – |
| 22 | 3 | RE | N | RE | RE | N | 0 0 1 2 | n n n n | 265,95; –; 400,400; 120,400 | 80,250; –; 455,250; 250,400; – |
| 23 | 2 | FM | FM | R | R | N | 0 0 1 0 | y y n n | 240,240; –; 427,427; – | 90,90; –; 340,340; –; – |
| 24 | 3 | N | R | N | R | N | 0 1 1 0 | n n n n | 80,256; 432,256; –; – | –; 256,256; –; –; – |
| 25 | 3 | R | R | FC | N | N | 0 1 1 1 | n n y n | 70,70; 258,402; –; – | 200,200; –; 440,240; –; – |
| 26 | 3 | FC | N | FC | N | N | 0 0 0 0 | y n y n | 300,300; –; –; – | 60,265; –; 440,130; –; – |
| 27 | 4 | N | R | N | R | N | 0 1 1 0 | n n n n | 80,256; 432,256; –; – | –; 256,256; –; –; – |
| 28 | 1 | N | FC | N | N | N | 0 0 0 0 | n y n n | 256,300; –; –; – | –; 200,70; –; –; – |
| 29 | 1 | FC | N | N | RE | N | 0 0 0 1 | y n n n | 280,140; –; –; 128,440 | 64,256; –; –; 256,365; – |
| 30 | 1 | FC | FC | FC | FC | N | 0 0 0 0 | y y y y | 256,256; –; –; – | 64,256; 256,64; 440,256; 256,440; – |
| 31 | 1 | N | FC | FC | FC | N | 0 0 0 0 | n y y y | 200,256; –; –; – | –; 256,64; 440,256; 256,440; – |
| 32 | 1 | N | N | N | RE | N | 0 0 0 0 | n n n n | 100,100; –; –; – | –; –; –; 256,400; – |
| 33 | 2 | RE | N | N | RE | N | 0 0 0 1 | n n n n | 256,100; –; –; 90,420 | 64,256; –; –; 256,384; – |
| 34 | 2 | N | RE | N | RE | N | 0 1 1 0 | n n n n | 90,400; 400,400; –; – | –; 256,90; –; 256,400; – |
| 35 | 3 | N | R | N | R | C2 | 0 1 1 0 | n n n n | 80,420; 400,400; –; – | –; 128,256; –; –; 280,280 |
)";

// Strips spaces only. Text that is empty or all spaces has no first character to find and must
// return early, because substr with npos as its start would throw.
std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  const auto e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Empty pieces between separators are kept, but std::getline yields nothing after a final
// separator: "| 1 | 3 |" gives "", "1", "3". parseRow counts on this when it expects 11 cells from
// a line that also ends in '|'.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(trim(part));
  return parts;
}

// An unknown code fails the test but comes back as N, so the remaining cells are still parsed.
Feature codeOf(const std::string& text) {
  const auto f = featureFromText(text);
  if (!f) ADD_FAILURE() << "unknown code '" << text << "'";
  return f.value_or(Feature::N);
}

// "x,y", or a dash (en dash or hyphen) for no place.
MarkerSlot slotOf(const std::string& text) {
  // Has to come before the split, since a dash has no comma and would be reported as a bad point.
  // The whole text must be the dash, so a minus sign in front of a number is not mistaken for one.
  if (text == "\u2013" || text == "-") return std::nullopt;
  const auto xy = split(text, ',');
  if (xy.size() != 2) {
    ADD_FAILURE() << "bad point '" << text << "'";
    return std::nullopt;
  }
  return Point{std::stoi(xy[0]), std::stoi(xy[1])};
}

// Cells in order after the leading one is dropped: pic, count, five feature codes, farms, walls,
// four tractor places, five farmer places.
TileRow parseRow(const std::string& line) {
  auto cells = split(line, '|');
  // A leading '|' gives an empty first cell.
  cells.erase(cells.begin());
  EXPECT_EQ(cells.size(), 11u) << line;
  // Fills a short line up with empty cells, so that the fixed indexes up to 10 stay within the
  // vector.
  cells.resize(11);
  TileRow row;
  row.pic = std::stoi(cells[0]);
  row.count = std::stoi(cells[1]);
  for (std::size_t s = 0; s < 5; ++s) row.features[s] = codeOf(cells[2 + s]);
  std::istringstream farms(cells[7]);
  for (int& f : row.farms) farms >> f;
  // One check is enough for four reads, because a stream that has failed stays failed.
  EXPECT_FALSE(farms.fail()) << line;
  std::istringstream walls(cells[8]);
  for (bool& w : row.farmWalls) {
    // Declared inside the loop so that a missing letter leaves it empty and fails the check,
    // instead of repeating the previous wall's letter.
    std::string yn;
    walls >> yn;
    EXPECT_TRUE(yn == "y" || yn == "n") << line;
    w = yn == "y";
  }
  const auto quads = split(cells[9], ';');
  EXPECT_EQ(quads.size(), 4u) << line;
  // The second bound matters when the size check above has failed: it is non-fatal, and the loop
  // would otherwise read past the end of quads.
  for (std::size_t q = 0; q < 4 && q < quads.size(); ++q) row.quadLoc[q] = slotOf(quads[q]);
  const auto feats = split(cells[10], ';');
  EXPECT_EQ(feats.size(), 5u) << line;
  for (std::size_t s = 0; s < 5 && s < feats.size(); ++s) row.featLoc[s] = slotOf(feats[s]);
  return row;
}

TEST(CatalogueTest, TableMatchesTheWrittenCatalogue) {
  std::vector<TileRow> parsed;
  std::istringstream in{std::string(CATALOGUE_TEXT)};
  for (std::string line; std::getline(in, line);) {
    // The raw string opens with a line break, so the first line read is blank and has to be
    // skipped.
    if (!trim(line).empty()) parsed.push_back(parseRow(line));
  }
  const auto& rows = tilesInit();
  // Fatal, because the loop below indexes parsed by the size of rows.
  ASSERT_EQ(parsed.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TileRow& want = parsed[i];
    const TileRow& got = rows[i];
    SCOPED_TRACE("pic " + std::to_string(want.pic));
    EXPECT_EQ(got.pic, want.pic);
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.features, want.features);
    EXPECT_EQ(got.farms, want.farms);
    EXPECT_EQ(got.farmWalls, want.farmWalls);
    // Compared one by one so that a failure names the quadrant or slot instead of printing two
    // whole arrays.
    for (std::size_t q = 0; q < 4; ++q) EXPECT_EQ(got.quadLoc[q], want.quadLoc[q]) << "quadrant " << q;
    for (std::size_t s = 0; s < 5; ++s) EXPECT_EQ(got.featLoc[s], want.featLoc[s]) << "slot " << s;
  }
}

}  // namespace
}  // namespace tessaland
