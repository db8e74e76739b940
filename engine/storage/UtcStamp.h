// The present moment in UTC to the second, as "20261229T185800Z": it sorts as it reads and fits in a
// file name (the stores name what they keep aside with it).
#pragma once

#include <string>

namespace engine {

std::string UtcStamp();

}  // namespace engine
