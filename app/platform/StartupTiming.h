#pragma once
// Milestones of the app's start (the first frame on screen, the intro ready
// for input), timed on the real clock from the moment the process started
// and printed to standard error with the peak resident memory so far:
//
//   timing: 84.1 ms first frame (peak 52 MB)
//
// Off unless asked for (--timing); when off every call costs a test of a flag.
// It reads the real clock also in headless runs, where the loop's own clock
// is virtual: what it measures is the work, not the script's waits.

#include <cstdio>
#include <string>
#include <vector>

namespace tessaland {

class StartupTiming {
 public:
  explicit StartupTiming(bool enabled, std::FILE* out = stderr);

  bool enabled() const { return enabled_; }

  // Milliseconds of the real clock since the process started: since the
  // kernel started it where the system tells (to one clock tick, 10 ms on
  // Linux, so a figure may be up to one tick high), else since the program's
  // static initialisation.
  static double sinceProcessStartMs();
  // The process's peak resident memory in megabytes (10^6 bytes); 0 where unknown.
  static double peakResidentMb();

  // Prints the milestone now, once per name.
  void mark(const std::string& what);
  // Prints it at the end of the next loop turn that presents a frame (this
  // one, if it does), i.e. once what has been built is on screen.
  void markAfterFrame(const std::string& what);
  // The loop's turn has ended; `drew` tells whether it presented a frame.
  // Where the loop draws no frames at all (headless without --draw-frames),
  // every turn's end counts as one for markAfterFrame.
  void loopTurnEnded(bool drew, bool drawsFrames = true);

 private:
  bool enabled_;
  std::FILE* out_;
  std::vector<std::string> printed_;
  std::vector<std::string> afterFrame_;
  bool firstFrameSeen_ = false;
};

}  // namespace tessaland
