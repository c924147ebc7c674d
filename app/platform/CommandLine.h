#pragma once
// The program's arguments:
//   tessaland [--size WxH] [--data-dir DIR] [--assets DIR] [--seed N] [--timing]
//   tessaland --headless --script FILE --out DIR [--size WxH] [--data-dir DIR]
//             [--seed N] [--draw-frames] [--timing]
// and, in either mode, --crash-test: an uncaught exception once the first
// screen shows, to try the crash report from end to end.

#include <filesystem>
#include <string>
#include <vector>

#include "app/platform/AppOptions.h"

namespace tessaland {

struct CommandLine {
  AppOptions options;
  std::filesystem::path script;
  std::filesystem::path outDir;
  bool help = false;
  bool crashTest = false;
  // Empty when the arguments were understood.
  std::string error;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
const char* commandLineUsage();

}  // namespace tessaland
