// ORA_LISTAGG(value, delimiter, key1, flags1, ...): LISTAGG ... WITHIN GROUP
// (ORDER BY key1, ...). The values are kept with their sort keys and joined
// in order at the end; flags: 1 descending, 2 NULLs first. NULL values are
// left out; no value gives NULL; past 4000 bytes Oracle refuses the result.
#include "db/sqlite/oracle/aggregates/ListAgg.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/DbError.h"
#include "db/sqlite/oracle/text/OraText.h"

namespace norva::db::sqlite {
namespace {

struct Key {
    sqlite3_value* value = nullptr;
    int flags = 0;
};

struct Entry {
    std::string text;
    std::vector<sqlite3_value*> keys;
};

struct ListState {
    std::vector<Entry> entries;
    std::vector<int> flags;
    std::string delimiter;
    size_t bytes = 0;  // of the joined result so far, whatever its order
    ~ListState() {
        for (Entry& e : entries)
            for (sqlite3_value* v : e.keys) sqlite3_value_free(v);
    }
};

// SQLite's own order of values: numbers before text, text by bytes.
int compareValues(sqlite3_value* a, sqlite3_value* b) {
    const bool numA = sqlite3_value_type(a) == SQLITE_INTEGER || sqlite3_value_type(a) == SQLITE_FLOAT;
    const bool numB = sqlite3_value_type(b) == SQLITE_INTEGER || sqlite3_value_type(b) == SQLITE_FLOAT;
    if (numA != numB) return numA ? -1 : 1;
    if (numA) {
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const int na = sqlite3_value_bytes(a), nb = sqlite3_value_bytes(b);
    const int c = std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), static_cast<size_t>(std::min(na, nb)));
    return c != 0 ? c : (na < nb ? -1 : na > nb ? 1 : 0);
}

bool before(const Entry& a, const Entry& b, const std::vector<int>& flags) {
    for (size_t k = 0; k < flags.size(); ++k) {
        const bool nullA = sqlite3_value_type(a.keys[k]) == SQLITE_NULL;
        const bool nullB = sqlite3_value_type(b.keys[k]) == SQLITE_NULL;
        const bool descending = flags[k] & 1, nullsFirst = flags[k] & 2;
        int c;
        if (nullA || nullB) {
            if (nullA == nullB) continue;
            return nullA == nullsFirst;
        }
        c = compareValues(a.keys[k], b.keys[k]);
        if (c != 0) return descending ? c > 0 : c < 0;
    }
    return false;
}

ListState** stateOf(sqlite3_context* ctx, bool create) {
    return static_cast<ListState**>(sqlite3_aggregate_context(ctx, create ? sizeof(ListState*) : 0));
}

void listStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    ListState** slot = stateOf(ctx, true);
    if (!slot) return sqlite3_result_error_nomem(ctx);
    if (!*slot) {
        *slot = new ListState;
        if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL)
            (*slot)->delimiter = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        for (int k = 3; k < argc; k += 2) (*slot)->flags.push_back(sqlite3_value_int(argv[k]));
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    Entry e;
    e.text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (e.text.empty()) return;
    // The result's size does not depend on the order: past 4000 bytes it
    // fails now, before a long row set is held in memory to be sorted.
    ListState& state = **slot;
    state.bytes += e.text.size() + (state.entries.empty() ? 0 : state.delimiter.size());
    if (state.bytes > kMaxTextBytes)
        return sqlite3_result_error(ctx, "ORA-01489: result of string concatenation is too long", -1);
    for (int k = 2; k < argc; k += 2) e.keys.push_back(sqlite3_value_dup(argv[k]));
    state.entries.push_back(std::move(e));
}

void listFinal(sqlite3_context* ctx) {
    ListState** slot = stateOf(ctx, false);
    if (!slot || !*slot) return sqlite3_result_null(ctx);
    std::unique_ptr<ListState> state(*slot);
    *slot = nullptr;
    if (state->entries.empty()) return sqlite3_result_null(ctx);
    const auto& flags = state->flags;
    std::stable_sort(state->entries.begin(), state->entries.end(),
                     [&](const Entry& a, const Entry& b) { return before(a, b, flags); });
    // The step already refused a list past the limit.
    std::string out;
    out.reserve(state->bytes);
    for (size_t k = 0; k < state->entries.size(); ++k) {
        if (k) out += state->delimiter;
        out += state->entries[k].text;
    }
    sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

}  // namespace

void registerListAgg(sqlite3* db) {
    const int rc =
        sqlite3_create_function_v2(db, "ORA_LISTAGG", -1, SQLITE_UTF8, nullptr, nullptr, listStep, listFinal, nullptr);
    if (rc != SQLITE_OK) throw DbError(0, std::string("cannot register ORA_LISTAGG: ") + sqlite3_errstr(rc));
}

}  // namespace norva::db::sqlite
