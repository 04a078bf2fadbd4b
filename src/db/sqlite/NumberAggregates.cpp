#include "db/sqlite/NumberAggregates.h"

#include <string>

#include "db/DbError.h"
#include "db/sqlite/BuiltinCall.h"
#include "db/sqlite/NumberStorage.h"
#include "db/sqlite/OraNumber.h"

namespace norva::db::sqlite {
namespace {

struct Total {
    Decimal sum;
    int64_t count = 0;
};

// SQLite's aggregate context is plain zeroed memory: it holds a pointer to
// the running total, made on the first row and freed when the group ends.
Total* totalOf(sqlite3_context* ctx, bool create) {
    auto** slot = static_cast<Total**>(sqlite3_aggregate_context(ctx, create ? sizeof(Total*) : 0));
    if (!slot) return nullptr;
    if (!*slot && create) *slot = new Total;
    return *slot;
}

template <bool Add>
void step(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        BuiltinCall call(ctx, argc, argv);
        if (call.isNull(0)) return;
        Total* total = totalOf(ctx, true);
        if (!total) return sqlite3_result_error_nomem(ctx);
        const Decimal value = call.decimal(0);
        total->sum = Add ? numberAdd(total->sum, value) : numberSubtract(total->sum, value);
        total->count += Add ? 1 : -1;
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

template <bool Average>
void value(sqlite3_context* ctx) {
    const Total* total = totalOf(ctx, false);
    if (!total || total->count == 0) return sqlite3_result_null(ctx);
    try {
        resultDecimal(ctx, Average ? numberDivide(total->sum, Decimal::fromInt64(total->count)) : total->sum);
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

template <bool Average>
void finish(sqlite3_context* ctx) {
    value<Average>(ctx);
    auto** slot = static_cast<Total**>(sqlite3_aggregate_context(ctx, 0));
    if (slot) {
        delete *slot;
        *slot = nullptr;
    }
}

void registerOne(sqlite3* db, SessionState* state, const char* name, void (*valueFn)(sqlite3_context*),
                 void (*finalFn)(sqlite3_context*)) {
    const int rc = sqlite3_create_window_function(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, state,
                                                  step<true>, finalFn, valueFn, step<false>, nullptr);
    if (rc != SQLITE_OK) throw DbError(0, std::string("cannot register ") + name + ": " + sqlite3_errstr(rc));
}

}  // namespace

void registerNumberAggregates(sqlite3* db, SessionState* state) {
    registerOne(db, state, "ORA_SUM", value<false>, finish<false>);
    registerOne(db, state, "ORA_AVG", value<true>, finish<true>);
}

}  // namespace norva::db::sqlite
