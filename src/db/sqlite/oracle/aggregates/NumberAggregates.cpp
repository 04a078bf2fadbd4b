#include "db/sqlite/oracle/aggregates/NumberAggregates.h"

#include <set>
#include <string>

#include "db/DbError.h"
#include "db/sqlite/oracle/BuiltinCall.h"
#include "db/sqlite/oracle/numbers/NumberStorage.h"
#include "db/sqlite/oracle/numbers/OraNumber.h"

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

// MIN / MAX keep every value of the frame, so a sliding window can take
// values out again.
struct NumberLess {
    bool operator()(const Decimal& a, const Decimal& b) const { return compareNumbers(a, b) < 0; }
};
using Values = std::multiset<Decimal, NumberLess>;

Values* valuesOf(sqlite3_context* ctx, bool create) {
    auto** slot = static_cast<Values**>(sqlite3_aggregate_context(ctx, create ? sizeof(Values*) : 0));
    if (!slot) return nullptr;
    if (!*slot && create) *slot = new Values;
    return *slot;
}

template <bool Add>
void extremeStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        BuiltinCall call(ctx, argc, argv);
        if (call.isNull(0)) return;
        Values* values = valuesOf(ctx, true);
        if (!values) return sqlite3_result_error_nomem(ctx);
        const Decimal value = call.decimal(0);
        if (Add)
            values->insert(value);
        else if (auto it = values->find(value); it != values->end())
            values->erase(it);
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

template <bool Max>
void extremeValue(sqlite3_context* ctx) {
    const Values* values = valuesOf(ctx, false);
    if (!values || values->empty()) return sqlite3_result_null(ctx);
    resultDecimal(ctx, Max ? *values->rbegin() : *values->begin());
}

template <bool Max>
void extremeFinish(sqlite3_context* ctx) {
    extremeValue<Max>(ctx);
    auto** slot = static_cast<Values**>(sqlite3_aggregate_context(ctx, 0));
    if (slot) {
        delete *slot;
        *slot = nullptr;
    }
}

using StepFn = void (*)(sqlite3_context*, int, sqlite3_value**);
using ValueFn = void (*)(sqlite3_context*);

void registerOne(sqlite3* db, SessionState* state, const char* name, StepFn stepFn, StepFn inverseFn, ValueFn valueFn,
                 ValueFn finalFn) {
    const int rc = sqlite3_create_window_function(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, state, stepFn,
                                                  finalFn, valueFn, inverseFn, nullptr);
    if (rc != SQLITE_OK) throw DbError(0, std::string("cannot register ") + name + ": " + sqlite3_errstr(rc));
}

}  // namespace

void registerNumberAggregates(sqlite3* db, SessionState* state) {
    registerOne(db, state, "ORA_SUM", step<true>, step<false>, value<false>, finish<false>);
    registerOne(db, state, "ORA_AVG", step<true>, step<false>, value<true>, finish<true>);
    registerOne(db, state, "ORA_MIN", extremeStep<true>, extremeStep<false>, extremeValue<false>, extremeFinish<false>);
    registerOne(db, state, "ORA_MAX", extremeStep<true>, extremeStep<false>, extremeValue<true>, extremeFinish<true>);
}

}  // namespace norva::db::sqlite
