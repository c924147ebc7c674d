/*
 * Turns raw samples into nearest-rank percentiles and reads a process's figures from Linux's
 * /proc. The two functions share no state. CPU time is a running total, so the use over an
 * interval is the difference of two readings, while the memory figures stand on their own.
 */
#include "tools/load/RunFigures.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace tessaland::load {

LatencySummary summarize(std::vector<std::uint32_t>& samples) {
  LatencySummary s;
  s.count = samples.size();
  if (samples.empty()) return s;
  std::sort(samples.begin(), samples.end());
  const auto rank = [&](double p) {
    // With 5 samples p50 has rank ceil(2.5) = 3, the third smallest, and p99 has rank ceil(4.95) =
    // 5, the largest. Ranks count from 1, hence the - 1 below.
    const auto r = static_cast<std::size_t>(std::ceil(p * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(r, 1, samples.size()) - 1];
  };
  s.p50 = rank(0.50);
  s.p99 = rank(0.99);
  s.max = samples.back();
  return s;
}

std::optional<ProcessUsage> readProcessUsage(int pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  std::ifstream stat(base + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // The command name (field 2) may hold spaces; the fields after it start
  // past its closing parenthesis: state is field 3, utime 14, stime 15.
  const std::size_t close = line.rfind(')');
  // The search ran from the end because the name may itself hold a closing parenthesis.
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  long long utime = -1;
  long long stime = -1;
  for (int n = 3; n <= 15 && (fields >> field); ++n) {
    if (n == 14) utime = std::stoll(field);
    if (n == 15) stime = std::stoll(field);
  }
  // A -1 is left when the line ends before field 15.
  if (utime < 0 || stime < 0) return std::nullopt;
  ProcessUsage usage;
  // Both times are in clock ticks: 250 ticks at 100 a second make 2.5 seconds.
  usage.cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));

  std::ifstream status(base + "/status");
  // If this file does not open, the memory figures stay 0 and the CPU time is still returned.
  while (std::getline(status, line)) {
    std::istringstream words(line);
    std::string key;
    std::int64_t kib = 0;
    words >> key >> kib;
    if (key == "VmRSS:") usage.rssKiB = kib;
    if (key == "VmHWM:") usage.peakRssKiB = kib;
  }
  return usage;
}

}  // namespace tessaland::load
