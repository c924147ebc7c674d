/*
 * Turns the argument strings into a CommandLine in one pass from left to right, then checks that
 * the chosen options fit together. The first problem ends the parse with its message in error,
 * while fields filled before it stay set. A repeated option overwrites its earlier value.
 */
#include "app/platform/CommandLine.h"

#include <charconv>

namespace tessaland {

namespace {

// Splits at the first x or X and requires both halves to be used up: 1280x800 gives 1280 and 800,
// but 1280x800x2 fails because the second number stops at the next x. w and h may already be
// changed when this returns false.
bool parseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  const auto r1 = std::from_chars(b, b + x, w);
  const auto r2 = std::from_chars(b + x + 1, e, h);
  return r1.ec == std::errc{} && r1.ptr == b + x && r2.ec == std::errc{} && r2.ptr == e && w >= 16 && h >= 16 &&
         w <= 16384 && h <= 16384;
}

}  // namespace

const char* commandLineUsage() {
  return "usage: tessaland [--size WxH] [--data-dir DIR] [--assets DIR] [--seed N] [--timing]\n"
         "       tessaland --headless --script FILE --out DIR [--size WxH] [--data-dir DIR]\n"
         "                 [--assets DIR] [--seed N] [--draw-frames] [--timing]\n"
         "--crash-test ends either run with an uncaught exception, to try the crash report.\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  const auto fail = [&](std::string what) {
    cl.error = std::move(what);
    return cl;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument even if it starts with dashes; advancing i keeps the loop from
    // reading it again as an option.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--headless") {
      cl.options.headless = true;
    } else if (a == "--draw-frames") {
      cl.options.drawFrames = true;
    } else if (a == "--crash-test") {
      cl.crashTest = true;
    } else if (a == "--timing") {
      cl.options.timing = true;
    } else if (a == "--script") {
      if (!value(v)) return fail("--script needs a file");
      cl.script = v;
    } else if (a == "--out") {
      if (!value(v)) return fail("--out needs a folder");
      cl.outDir = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return fail("--data-dir needs a folder");
      cl.options.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v)) return fail("--assets needs a folder");
      cl.options.assetsDir = v;
    } else if (a == "--size") {
      if (!value(v) || !parseSize(v, cl.options.width, cl.options.height)) {
        return fail("--size needs WIDTHxHEIGHT, e.g. 1280x800");
      }
    } else if (a == "--seed") {
      std::uint64_t seed = 0;
      if (!value(v)) return fail("--seed needs a number");
      // An unsigned target accepts no minus sign, so -1 is refused, as are 12abc, an empty text
      // and anything beyond 64 bits.
      const auto r = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (r.ec != std::errc{} || r.ptr != v.data() + v.size()) return fail("--seed needs a number, not " + v);
      cl.options.seed = seed;
    } else {
      return fail("unknown argument " + a);
    }
  }
  // Help skips the mode checks, so --help --headless passes without a script.
  if (cl.help) return cl;
  if (cl.options.headless && (cl.script.empty() || cl.outDir.empty())) {
    return fail("--headless needs --script FILE and --out DIR");
  }
  if (!cl.options.headless && (!cl.script.empty() || !cl.outDir.empty() || cl.options.drawFrames)) {
    return fail("--script, --out and --draw-frames need --headless");
  }
  return cl;
}

}  // namespace tessaland
