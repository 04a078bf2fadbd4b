#pragma once

#include <optional>
#include <vector>

#include "db/sqlite/bridge/Emitter.h"

namespace norva::db::sqlite::bridge {

// DECODE(subject, search1, result1, ..., [default]) with every argument
// already typed.
struct DecodeArgs {
    Emitted subject;
    std::vector<Emitted> searches;
    std::vector<Emitted> results;  // one per search
    std::optional<Emitted> otherwise;
};

// DECODE matches NULL with NULL and stops at the first match: a CASE over
// SQLite's IS, which has exactly that meaning. As Oracle does, the subject
// and every search value are converted to the first search value's type
// (the subject's when that is NULL), and every result to the first result's
// type (text when the first is NULL).
Emitted rewriteDecode(DecodeArgs args);

}  // namespace norva::db::sqlite::bridge
