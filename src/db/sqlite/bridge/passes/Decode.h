#pragma once

#include <vector>

#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// DECODE(subject, search1, result1, ..., [default]) with every argument
// already rewritten.
struct DecodeArgs {
    BoundPtr subject;
    std::vector<BoundPtr> searches;
    std::vector<BoundPtr> results;  // one per search
    BoundPtr otherwise;             // null without a default
};

// DECODE matches NULL with NULL and stops at the first match: a CASE over
// SQLite's IS, which has exactly that meaning. As Oracle does, the subject
// and every search value are converted to the first search value's type
// (the subject's when that is NULL), and every result to the first result's
// type (text when the first is NULL).
BoundPtr rewriteDecode(DecodeArgs args);

}  // namespace norva::db::sqlite::bridge
