#include <string>

#include "db/sqlite/bridge/parsing/Parser.h"

namespace norva::db::sqlite::bridge {

// Each construct against about how many of it SQLite's parser nests (its
// stack holds 100 entries): the one nearest its limit is the one to name.
std::string deepestNesting(const NestingDepths& d) {
    const struct {
        int depth;
        int engineHolds;
        const char* what;
    } kinds[] = {
        {d.subqueries, 8, "nested subqueries"},
        {d.cases, 20, "nested CASE expressions"},
        {d.calls, 30, "nested function calls"},
        {d.parentheses, 90, "nested parentheses"},
    };
    const auto* deepest = &kinds[0];
    for (const auto& k : kinds)
        if (k.depth * deepest->engineHolds > deepest->depth * k.engineHolds) deepest = &k;
    if (deepest->depth == 0) return "";
    return std::to_string(deepest->depth) + " " + deepest->what;
}

}  // namespace norva::db::sqlite::bridge
