#pragma once
// Readable failure messages for the model's small value types.

#include <ostream>

#include "core/model/Feature.h"
#include "core/model/Point.h"
#include "core/util/Cell.h"

namespace tessaland {

inline void PrintTo(Feature f, std::ostream* os) { *os << featureCodeText(f); }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
inline void PrintTo(const Cell& c, std::ostream* os) { *os << "[" << c.x << "," << c.y << "]"; }

}  // namespace tessaland
