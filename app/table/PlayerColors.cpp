#include "app/table/PlayerColors.h"

#include <algorithm>

namespace tessaland {

bool PlayerColors::isKnown(const std::string& colour) {
  return std::any_of(ALL.begin(), ALL.end(), [&](const char* c) { return colour == c; });
}

}  // namespace tessaland
