#pragma once

#include <cmath>
#include <cstdint>

#include "db/DateTime.h"

namespace norva::plugin {

// A modal report refuses to open when this machine's clock and the server's
// differ by more than three hours; exactly three hours passes. Compared in
// whole milliseconds: as fractions of a day, 13:00 - 10:00 is not exactly 0.125.
inline bool clocksTooFarApart(db::DateTime server, db::DateTime local) {
    constexpr int64_t kMaxSkewMs = 3LL * 60 * 60 * 1000;
    const auto skewMs = static_cast<int64_t>(std::llround((local.days - server.days) * 86400000.0));
    return skewMs > kMaxSkewMs || skewMs < -kMaxSkewMs;
}

}  // namespace norva::plugin
