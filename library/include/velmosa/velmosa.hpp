// Layout tags that select matrix layouts at compile time.
#pragma once

#include "velmosa/internal/types.hpp"

namespace velmosa {

struct row_major {};
struct col_major {};

}  // namespace velmosa
