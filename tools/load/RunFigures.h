#pragma once
// The figures a load run reports: latency percentiles over the run's
// samples, and a process's CPU time and memory as its /proc entry says.

#include <cstdint>
#include <optional>
#include <vector>

namespace tessaland::load {

struct LatencySummary {
  std::size_t count = 0;
  // Microseconds; nearest-rank percentiles.
  std::uint32_t p50 = 0;
  std::uint32_t p99 = 0;
  std::uint32_t max = 0;
};

// Sorts the samples.
LatencySummary summarize(std::vector<std::uint32_t>& samplesUs);

struct ProcessUsage {
  // User plus system time since the process started.
  double cpuSeconds = 0;
  // Resident set size now and its peak (VmRSS, VmHWM).
  std::int64_t rssKiB = 0;
  std::int64_t peakRssKiB = 0;
};

// Nothing when the process does not exist or cannot be read.
std::optional<ProcessUsage> readProcessUsage(int pid);

}  // namespace tessaland::load
