/*
 * Holds the fixed table of tile kinds and answers lookups in it by picture number. The table is
 * const and shared; a turned tile works on its own copy of a row, as Tile does. Lookups go by a
 * row's place and do not check its pic, so the rows must stay in order without gaps. A new kind
 * also needs TILE_KINDS and TOTAL_TILES raised: the copies now add up to 82, and an array declared
 * larger than its list of rows would still compile, ending in default rows with pic 0.
 */
#include "core/model/TileCatalogue.h"

namespace tessaland {

namespace {

// An absent place, as distinct from the real point (0, 0). In the table, sides of one tile coded
// R, F or FM share a single point per code, while every RE or FC side has its own: picture 1 has R
// at top and bottom but a point only in the top slot, whereas picture 34 has RE on both and a
// point in both.
constexpr MarkerSlot NO_POINT = std::nullopt;
// A filled slot, in pixels of the 512-pixel picture before any turn. A quarter turn takes picture
// 1's first point from (113, 142) to (370, 113), while its slot goes from quadrant 0 to quadrant
// 1. No farm label has more than one tractor point in its row: picture 12 labels its quadrants 0,
// 0, 1, 2 and fills slots 0, 2 and 3, leaving slot 1 empty because it repeats label 0.
constexpr MarkerSlot P(int x, int y) { return Point{x, y}; }

// Transcribed row by row; tests check the totals and the stated invariants.
const std::array<TileRow, TILE_KINDS> TILES_INIT = {{
    {1, 3, {Feature::N, Feature::R, Feature::FC, Feature::R, Feature::N}, {0, 1, 1, 0}, {false, false, true, false},
     {P(113,142), P(347,416), NO_POINT, NO_POINT},
     {NO_POINT, P(256,256), P(435,242), NO_POINT, NO_POINT}},
    {2, 3, {Feature::FM, Feature::FM, Feature::N, Feature::N, Feature::N}, {0, 0, 0, 0}, {true, true, false, false},
     {NO_POINT, NO_POINT, P(330,330), NO_POINT},
     {P(200,80), NO_POINT, NO_POINT, NO_POINT, NO_POINT}},
    {3, 2, {Feature::FM, Feature::FM, Feature::FM, Feature::RE, Feature::N}, {0, 1, 1, 0}, {true, true, true, false},
     {NO_POINT, NO_POINT, P(380,450), P(245,245)},
     {P(360,70), NO_POINT, NO_POINT, P(270,380), NO_POINT}},
    {4, 3, {Feature::N, Feature::FC, Feature::R, Feature::R, Feature::N}, {0, 0, 1, 0}, {false, true, false, false},
     {NO_POINT, NO_POINT, P(405,415), P(97,258)},
     {NO_POINT, P(250,70), P(300,300), NO_POINT, NO_POINT}},
    {5, 2, {Feature::FM, Feature::FM, Feature::FM, Feature::FM, Feature::N}, {0, 0, 0, 0}, {true, true, true, true},
     {NO_POINT, NO_POINT, NO_POINT, NO_POINT},
     {P(256,256), NO_POINT, NO_POINT, NO_POINT, NO_POINT}},
    {6, 2, {Feature::FC, Feature::N, Feature::FC, Feature::N, Feature::N}, {0, 0, 0, 0}, {true, false, true, false},
     {P(247,190), NO_POINT, NO_POINT, NO_POINT},
     {P(60,265), NO_POINT, P(450,265), NO_POINT, NO_POINT}},
    {7, 2, {Feature::FM, Feature::N, Feature::FM, Feature::N, Feature::N}, {0, 0, 1, 1}, {true, false, true, false},
     {NO_POINT, NO_POINT, NO_POINT, NO_POINT},
     {NO_POINT, NO_POINT, P(256,256), NO_POINT, NO_POINT}},
    {8, 1, {Feature::F, Feature::F, Feature::F, Feature::RE, Feature::N}, {0, 1, 1, 0}, {true, true, true, false},
     {NO_POINT, NO_POINT, P(380,450), P(245,245)},
     {P(360,70), NO_POINT, NO_POINT, P(270,380), NO_POINT}},
    {9, 5, {Feature::R, Feature::N, Feature::N, Feature::R, Feature::N}, {0, 0, 0, 1}, {false, false, false, false},
     {NO_POINT, P(256,116), NO_POINT, P(100,420)},
     {P(200,310), NO_POINT, NO_POINT, NO_POINT, NO_POINT}},
    {10, 3, {Feature::N, Feature::N, Feature::N, Feature::RE, Feature::C}, {0, 0, 0, 0}, {false, false, false, false},
     {P(113,80), NO_POINT, NO_POINT, NO_POINT},
     {NO_POINT, NO_POINT, NO_POINT, P(260,420), P(279,240)}},
    {11, 3, {Feature::N, Feature::N, Feature::N, Feature::N, Feature::C}, {0, 0, 0, 0}, {false, false, false, false},
     {P(400,400), NO_POINT, NO_POINT, NO_POINT},
     {NO_POINT, NO_POINT, NO_POINT, NO_POINT, P(279,240)}},
    {12, 3, {Feature::RE, Feature::N, Feature::RE, Feature::RE, Feature::C2}, {0, 0, 1, 2}, {false, false, false, false},
     {P(400,95), NO_POINT, P(400,400), P(120,400)},
     {P(80,250), NO_POINT, P(455,250), P(250,400), P(256,256)}},
    {13, 3, {Feature::F, Feature::F, Feature::F, Feature::N, Feature::N}, {0, 0, 0, 0}, {true, true, true, false},
     {P(260,320), NO_POINT, NO_POINT, NO_POINT},
     {P(320,100), NO_POINT, NO_POINT, NO_POINT, NO_POINT}},
    {14, 3, {Feature::F, Feature::F, Feature::N, Feature::N, Feature::N}, {0, 0, 0, 0}, {true, true, false, false},
     {NO_POINT, NO_POINT, P(300,300), NO_POINT},
     {P(90,90), NO_POINT, NO_POINT, NO_POINT, NO_POINT}},
    {15, 2, {Feature::N, Feature::N, Feature::FC, Feature::FC, Feature::N}, {0, 0, 0, 0}, {false, false, true, true},
     {P(160,140), NO_POINT, NO_POINT, NO_POINT},
     {NO_POINT, NO_POINT, P(439,120), P(247,440), NO_POINT}},
    {16, 1, {Feature::R, Feature::N, Feature::N, Feature::R, Feature::N}, {0, 0, 0, 1}, {false, false, false, false},
     {NO_POINT, P(256,116), NO_POINT, P(100,420)},
     {P(200,310), NO_POINT, NO_POINT, NO_POINT, NO_POINT}},
    {17, 3, {Feature::N, Feature::RE, Feature::FC, Feature::RE, Feature::N}, {0, 1, 1, 0}, {false, false, true, false},
     {P(96,66), P(363,430), NO_POINT, NO_POINT},
     {NO_POINT, P(256,120), P(440,247), P(255,405), NO_POINT}},
    {18, 2, {Feature::N, Feature::F, Feature::N, Feature::F, Feature::N}, {0, 1, 1, 0}, {false, true, false, true},
     {NO_POINT, P(384,256), NO_POINT, NO_POINT},
     {NO_POINT, P(128,256), NO_POINT, NO_POINT, NO_POINT}},
    {19, 1, {Feature::RE, Feature::RE, Feature::RE, Feature::RE, Feature::N}, {0, 1, 2, 3}, {false, false, false, false},
     {P(120,120), P(400,120), P(390,405), P(110,400)},
     {P(80,260), P(270,90), P(440,250), P(250,420), NO_POINT}},
    {20, 2, {Feature::F, Feature::F, Feature::R, Feature::R, Feature::N}, {0, 0, 1, 0}, {true, true, false, false},
     {P(240,240), NO_POINT, P(427,427), NO_POINT},
     {P(90,90), NO_POINT, P(340,340), NO_POINT, NO_POINT}},
    {21, 3, {Feature::N, Feature::N, Feature::FC, Feature::N, Feature::N}, {0, 0, 0, 0}, {false, false, true, false},
     {P(220,256), NO_POINT, NO_POINT, NO_POINT},
     {NO_POINT, NO_POINT, P(450,226), NO_POINT, NO_POINT}},
    {22, 3, {Feature::RE, Feature::N, Feature::RE, Feature::RE, Feature::N}, {0, 0, 1, 2}, {false, false, false, false},
     {P(265,95), NO_POINT, P(400,400), P(120,400)},
     {P(80,250), NO_POINT, P(455,250), P(250,400), NO_POINT}},
    {23, 2, {Feature::FM, Feature::FM, Feature::R, Feature::R, Feature::N}, {0, 0, 1, 0}, {true, true, false, false},
     {P(240,240), NO_POINT, P(427,427), NO_POINT},
     {P(90,90), NO_POINT, P(340,340), NO_POINT, NO_POINT}},
    {24, 3, {Feature::N, Feature::R, Feature::N, Feature::R, Feature::N}, {0, 1, 1, 0}, {false, false, false, false},
     {P(80,256), P(432,256), NO_POINT, NO_POINT},
     {NO_POINT, P(256,256), NO_POINT, NO_POINT, NO_POINT}},
    {25, 3, {Feature::R, Feature::R, Feature::FC, Feature::N, Feature::N}, {0, 1, 1, 1}, {false, false, true, false},
     {P(70,70), P(258,402), NO_POINT, NO_POINT},
     {P(200,200), NO_POINT, P(440,240), NO_POINT, NO_POINT}},
    {26, 3, {Feature::FC, Feature::N, Feature::FC, Feature::N, Feature::N}, {0, 0, 0, 0}, {true, false, true, false},
     {P(300,300), NO_POINT, NO_POINT, NO_POINT},
     {P(60,265), NO_POINT, P(440,130), NO_POINT, NO_POINT}},
    {27, 4, {Feature::N, Feature::R, Feature::N, Feature::R, Feature::N}, {0, 1, 1, 0}, {false, false, false, false},
     {P(80,256), P(432,256), NO_POINT, NO_POINT},
     {NO_POINT, P(256,256), NO_POINT, NO_POINT, NO_POINT}},
    {28, 1, {Feature::N, Feature::FC, Feature::N, Feature::N, Feature::N}, {0, 0, 0, 0}, {false, true, false, false},
     {P(256,300), NO_POINT, NO_POINT, NO_POINT},
     {NO_POINT, P(200,70), NO_POINT, NO_POINT, NO_POINT}},
    {29, 1, {Feature::FC, Feature::N, Feature::N, Feature::RE, Feature::N}, {0, 0, 0, 1}, {true, false, false, false},
     {P(280,140), NO_POINT, NO_POINT, P(128,440)},
     {P(64,256), NO_POINT, NO_POINT, P(256,365), NO_POINT}},
    {30, 1, {Feature::FC, Feature::FC, Feature::FC, Feature::FC, Feature::N}, {0, 0, 0, 0}, {true, true, true, true},
     {P(256,256), NO_POINT, NO_POINT, NO_POINT},
     {P(64,256), P(256,64), P(440,256), P(256,440), NO_POINT}},
    {31, 1, {Feature::N, Feature::FC, Feature::FC, Feature::FC, Feature::N}, {0, 0, 0, 0}, {false, true, true, true},
     {P(200,256), NO_POINT, NO_POINT, NO_POINT},
     {NO_POINT, P(256,64), P(440,256), P(256,440), NO_POINT}},
    {32, 1, {Feature::N, Feature::N, Feature::N, Feature::RE, Feature::N}, {0, 0, 0, 0}, {false, false, false, false},
     {P(100,100), NO_POINT, NO_POINT, NO_POINT},
     {NO_POINT, NO_POINT, NO_POINT, P(256,400), NO_POINT}},
    {33, 2, {Feature::RE, Feature::N, Feature::N, Feature::RE, Feature::N}, {0, 0, 0, 1}, {false, false, false, false},
     {P(256,100), NO_POINT, NO_POINT, P(90,420)},
     {P(64,256), NO_POINT, NO_POINT, P(256,384), NO_POINT}},
    {34, 2, {Feature::N, Feature::RE, Feature::N, Feature::RE, Feature::N}, {0, 1, 1, 0}, {false, false, false, false},
     {P(90,400), P(400,400), NO_POINT, NO_POINT},
     {NO_POINT, P(256,90), NO_POINT, P(256,400), NO_POINT}},
    {35, 3, {Feature::N, Feature::R, Feature::N, Feature::R, Feature::C2}, {0, 1, 1, 0}, {false, false, false, false},
     {P(80,420), P(400,400), NO_POINT, NO_POINT},
     {NO_POINT, P(128,256), NO_POINT, NO_POINT, P(280,280)}},
}};

}  // namespace

// In every row a farm wall is set on exactly the sides coded F, FM or FC, so a change to a side's
// code may need its wall changed too. Farm labels start again at 0 in each row, so equal labels on
// two tiles do not by themselves mean one farm.
const std::array<TileRow, TILE_KINDS>& tilesInit() { return TILES_INIT; }

// The pointer leads into the table itself, so it stays valid while the program runs and must not
// be freed. Code that needs to change a row copies it first, as the Tile constructor does.
const TileRow* tileRowForPic(int pic) {
  // Tested before the subtraction, because 0 would become -1 and, as std::size_t, a huge index.
  // Picture 35 passes and reads index 34.
  if (pic < 1 || pic > TILE_KINDS) return nullptr;
  return &TILES_INIT[static_cast<std::size_t>(pic - 1)];
}

// Goes by picture number without looking at the row, and takes any number: 0 or 99 is simply
// false. Pictures 10 and 11 are the rows with C in the centre, so another row with that code has
// to be added to CLOISTER_PIC_ID and to this test, which reads just two entries.
bool isCloisterPic(int pic) { return pic == CLOISTER_PIC_ID[0] || pic == CLOISTER_PIC_ID[1]; }

// Works the same way for C2 in the centre, found in rows 12 and 35 alone.
bool isWindmillPic(int pic) { return pic == WINDMILL_PIC_ID[0] || pic == WINDMILL_PIC_ID[1]; }

}  // namespace tessaland
