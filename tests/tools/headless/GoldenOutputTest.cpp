// The driver's output for a fixed set of inputs, byte for byte: whole and
// partial games of both kinds, refused requests, saves and resumes, bad
// lines, robot queries and self-play. Any change of rules, order, random
// draws, fields or delays shows up here as a line that differs.
//
// To record new expected files after a deliberate change of behaviour:
//   TESSALAND_UPDATE_GOLDEN=1 build/tests/test_tools_headless --gtest_filter='Golden*'
// and review the diff of tests/tools/headless/golden before committing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/headless/HeadlessDriver.h"

namespace tessaland {
namespace {

namespace fs = std::filesystem;

const fs::path GOLDEN_DIR = fs::path(TESSALAND_TESTS_DIR) / "headless" / "golden";
const fs::path RESTORE_CORPUS = fs::path(TESSALAND_SOURCE_DIR) / "fuzz" / "corpus" / "restore";

bool updating() {
  const char* v = std::getenv("TESSALAND_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Decision times are measured on the CPU clock and differ from run to run.
std::string maskTimes(const std::string& line) {
  static const std::regex micros("\"decisionMicros\":\\{[^}]*\\}");
  return std::regex_replace(line, micros, "\"decisionMicros\":\"masked\"");
}

// The program itself, in a process of its own per input: nothing one
// input leaves behind in the process can change the next one's output.
std::string runDriver(const fs::path& input) {
  const fs::path out = fs::temp_directory_path() / ("tessaland-golden-" + std::to_string(::getpid()) + ".out");
  const std::string command = std::string("\"") + TESSALAND_HEADLESS_BIN + "\" < \"" + input.string() + "\" > \"" +
                              out.string() + "\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::string masked;
  for (const auto& line : splitLines(readFile(out))) masked += maskTimes(line) + "\n";
  fs::remove(out);
  return masked;
}

std::string clip(const std::string& s) { return s.size() > 400 ? s.substr(0, 400) + "…" : s; }

// The first line that differs, with its neighbours' numbers, instead of two
// walls of text.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  const auto e = splitLines(expected);
  const auto a = splitLines(actual);
  const std::size_t n = std::min(e.size(), a.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (e[i] != a[i]) {
      std::size_t col = 0;
      while (col < e[i].size() && col < a[i].size() && e[i][col] == a[i][col]) ++col;
      return "line " + std::to_string(i + 1) + " differs at column " + std::to_string(col + 1) +
             "\n  expected: " + clip(e[i]) + "\n  actual:   " + clip(a[i]);
    }
  }
  return "expected " + std::to_string(e.size()) + " lines, got " + std::to_string(a.size()) +
         (e.size() > n ? "\n  first missing: " + clip(e[n]) : "\n  first extra: " + clip(a[n]));
}

void checkGolden(const fs::path& expectedFile, const std::string& actual) {
  if (updating()) {
    writeFile(expectedFile, actual);
    return;
  }
  ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile.filename()
                                        << " is missing; record it with TESSALAND_UPDATE_GOLDEN=1";
  const std::string expected = readFile(expectedFile);
  if (expected != actual) ADD_FAILURE() << expectedFile.filename() << ": " << firstDifference(expected, actual);
}

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ext) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(GoldenOutput, EveryInputGivesItsRecordedOutput) {
  const auto inputs = filesIn(GOLDEN_DIR, ".in");
  ASSERT_GE(inputs.size(), 10u);
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.filename().string());
    fs::path expected = in;
    expected.replace_extension(".out");
    checkGolden(expected, runDriver(in));
  }
}

// Each saved game of the fuzz corpus that resumes is resumed and saved again:
// the second record must stay what it is today. Refused ones stay refused.
TEST(GoldenOutput, CorpusSavesResumeAndSaveAsRecorded) {
  const fs::path resaved = GOLDEN_DIR / "resaved";
  if (updating()) fs::create_directories(resaved);
  int resumed = 0;
  for (const auto& save : filesIn(RESTORE_CORPUS, ".json")) {
    SCOPED_TRACE(save.filename().string());
    const std::string text = readFile(save);
    std::string record = text;
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) record.pop_back();
    std::vector<std::string> out;
    HeadlessDriver driver([&out](const std::string& line) { out.push_back(line); });
    driver.handleLine(std::string("{\"cmd\":\"restore\",\"seed\":1,\"save\":") +
                      nlohmann::json(record).dump() + "}");
    const bool refused = out.size() == 1 && out[0].rfind("{\"error\":", 0) == 0;
    const fs::path expected = resaved / save.filename();
    if (refused) {
      if (updating()) fs::remove(expected);
      EXPECT_FALSE(fs::exists(expected)) << "resumed before, refused now: " << out[0];
      continue;
    }
    ++resumed;
    out.clear();
    driver.handleLine(R"({"cmd":"save"})");
    ASSERT_EQ(out.size(), 1u);
    const auto line = nlohmann::json::parse(out[0]);
    checkGolden(expected, line.at("save").get<std::string>() + "\n");
  }
  EXPECT_GE(resumed, 10);
}

}  // namespace
}  // namespace tessaland
