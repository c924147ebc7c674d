// Tunes written as text: pitches, bars and chord changes are read as meant,
// and a miscounted bar stops the build instead of shifting the music.

#include <gtest/gtest.h>

#include <stdexcept>

#include "sound/Score.h"

namespace tessaland::sound {
namespace {

TEST(Score, ReadsPitchNames) {
  const struct {
    const char* name;
    int midi;
  } cases[] = {{"C4", 60}, {"A4", 69}, {"F#4", 66}, {"Bb3", 58}, {"C#5", 73}, {"E2", 40}, {"B0", 23}, {"Cb4", 59}};
  for (const auto& c : cases) {
    EXPECT_EQ(parsePitch(c.name), c.midi) << c.name;
  }
  for (const char* bad : {"H4", "C", "C#", "c4", "C10", "C#b4", "r", ""}) {
    EXPECT_THROW(parsePitch(bad), std::invalid_argument) << bad;
  }
}

TEST(Score, PlacesNotesAfterRestsAndAcrossBarLines) {
  // The bar line touches the next note, as joined string literals leave it.
  const std::vector<Note> notes = parseMelody("D5:1 B4:.5 r:.5 G4:2 |A4:3 r:1", 8.0, 4.0);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_DOUBLE_EQ(notes[0].beat, 8.0);
  EXPECT_DOUBLE_EQ(notes[1].beat, 9.0);
  EXPECT_DOUBLE_EQ(notes[1].beats, 0.5);
  EXPECT_DOUBLE_EQ(notes[2].beat, 10.0);
  EXPECT_EQ(notes[2].midi, 67);
  EXPECT_DOUBLE_EQ(notes[3].beat, 12.0);
  EXPECT_EQ(notes[3].midi, 69);
}

TEST(Score, RefusesMiscountedBarsAndMalformedNotes) {
  for (const char* bad : {"D5:1 B4:1 | G4:4",  // first bar short
                          "D5:4 | G4:3",       // last bar short
                          "D5:2 B4:3",         // one bar too long
                          "D5 B4:3",           // no length
                          "D5:x B4:3", "D5:0 B4:4", "D5:-1 B4:5"}) {
    EXPECT_THROW(parseMelody(bad, 0, 4), std::invalid_argument) << bad;
  }
}

TEST(Score, ReadsChordChangesAndFindsTheChordAtABeat) {
  const std::vector<ChordSpan> chords = parseChords("G C:2 D7:2 | Em", 0, 4);
  ASSERT_EQ(chords.size(), 4u);
  EXPECT_EQ(chords[1].name, "C");
  EXPECT_DOUBLE_EQ(chords[2].beat, 6.0);
  EXPECT_DOUBLE_EQ(chords[3].beats, 4.0);
  EXPECT_EQ(chordAt(chords, 0).name, "G");
  EXPECT_EQ(chordAt(chords, 5.99).name, "C");
  EXPECT_EQ(chordAt(chords, 6).name, "D7");
  EXPECT_EQ(chordAt(chords, 11.5).name, "Em");
  EXPECT_EQ(chordAt(chords, 40).name, "Em");

  EXPECT_THROW(parseChords("G:3 C:2 D", 0, 4), std::invalid_argument) << "a chord over a bar line";
  EXPECT_THROW(parseChords("G C:2", 0, 4), std::invalid_argument) << "an unfinished bar";
}

}  // namespace
}  // namespace tessaland::sound
