#include "db/sqlite/oracle/aggregates/Statistics.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "db/DbError.h"
#include "db/sqlite/oracle/BuiltinCall.h"
#include "db/sqlite/oracle/OraError.h"
#include "db/sqlite/oracle/numbers/NumberStorage.h"
#include "db/sqlite/oracle/numbers/OraNumber.h"

namespace norva::db::sqlite {
namespace {

// The running sums the moments are made of, kept exact so that a sliding
// frame can subtract a row as it leaves.
struct Sums {
    int64_t n = 0;
    Decimal x, y, xx, yy, xy;

    void add(const Decimal& vx, const Decimal& vy, bool remove) {
        const auto update = [remove](Decimal& sum, const Decimal& v) {
            sum = remove ? numberSubtract(sum, v) : numberAdd(sum, v);
        };
        n += remove ? -1 : 1;
        update(x, vx);
        update(y, vy);
        update(xx, numberMultiply(vx, vx));
        update(yy, numberMultiply(vy, vy));
        update(xy, numberMultiply(vx, vy));
    }
};

const Decimal kZero;

// n * (sum of a*b) - (sum of a) * (sum of b), over n * divisor: the
// co-moment of a and b, divided by n (population) or n - 1 (sample).
Decimal comoment(const Sums& s, const Decimal& sab, const Decimal& sa, const Decimal& sb, int64_t divisor) {
    const Decimal n = Decimal::fromInt64(s.n);
    const Decimal spread = numberSubtract(numberMultiply(n, sab), numberMultiply(sa, sb));
    return numberDivide(spread, numberMultiply(n, Decimal::fromInt64(divisor)));
}

Decimal varPop(const Sums& s, bool ofY) {
    return ofY ? comoment(s, s.yy, s.y, s.y, s.n) : comoment(s, s.xx, s.x, s.x, s.n);
}

// What each function makes of the sums; nullopt is NULL.
enum class Stat {
    Variance,
    VarPop,
    VarSamp,
    Stddev,
    StddevPop,
    StddevSamp,  // of x
    CovarPop,
    CovarSamp,
    Corr,
    RegrSlope,
    RegrIntercept,  // of (y, x)
};

std::optional<Decimal> statistic(Stat stat, const Sums& s) {
    if (s.n == 0) return std::nullopt;
    switch (stat) {
        case Stat::Variance:
            if (s.n == 1) return kZero;
            [[fallthrough]];
        case Stat::VarSamp:
            if (s.n == 1) return std::nullopt;
            return comoment(s, s.xx, s.x, s.x, s.n - 1);
        case Stat::VarPop: return varPop(s, false);
        case Stat::Stddev:
        case Stat::StddevSamp:
        case Stat::StddevPop: {
            const Stat variance = stat == Stat::Stddev      ? Stat::Variance
                                  : stat == Stat::StddevPop ? Stat::VarPop
                                                            : Stat::VarSamp;
            const auto v = statistic(variance, s);
            if (!v) return std::nullopt;
            // Rounding in the last digit must not make a zero spread negative.
            return numberSqrt(v->negative ? kZero : *v);
        }
        case Stat::CovarPop: return comoment(s, s.xy, s.y, s.x, s.n);
        case Stat::CovarSamp:
            if (s.n == 1) return std::nullopt;
            return comoment(s, s.xy, s.y, s.x, s.n - 1);
        case Stat::Corr: {
            const Decimal vx = varPop(s, false), vy = varPop(s, true);
            if (vx.isZero() || vy.isZero() || vx.negative || vy.negative) return std::nullopt;
            return numberDivide(comoment(s, s.xy, s.y, s.x, s.n), numberMultiply(numberSqrt(vx), numberSqrt(vy)));
        }
        case Stat::RegrSlope:
        case Stat::RegrIntercept: {
            const Decimal vx = varPop(s, false);
            if (vx.isZero()) return std::nullopt;
            const Decimal slope = numberDivide(comoment(s, s.xy, s.y, s.x, s.n), vx);
            if (stat == Stat::RegrSlope) return slope;
            const Decimal n = Decimal::fromInt64(s.n);
            return numberSubtract(numberDivide(s.y, n), numberMultiply(slope, numberDivide(s.x, n)));
        }
    }
    return std::nullopt;
}

// SQLite's aggregate context is zeroed memory holding a pointer to the
// state, made on the first row and freed when the group or frame ends.
template <typename State>
State* stateOf(sqlite3_context* ctx, bool create) {
    auto** slot = static_cast<State**>(sqlite3_aggregate_context(ctx, create ? sizeof(State*) : 0));
    if (!slot) return nullptr;
    if (!*slot && create) *slot = new State;
    return *slot;
}

template <typename State>
void freeState(sqlite3_context* ctx) {
    auto** slot = static_cast<State**>(sqlite3_aggregate_context(ctx, 0));
    if (slot) {
        delete *slot;
        *slot = nullptr;
    }
}

// Runs one step, turning Oracle's errors and a failed allocation into
// SQLite's.
template <typename Body>
void guarded(sqlite3_context* ctx, Body body) {
    try {
        body();
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

template <int Arity, bool Remove>
void sumsStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        BuiltinCall call(ctx, argc, argv);
        for (int k = 0; k < Arity; ++k)
            if (call.isNull(k)) return;
        Sums* s = stateOf<Sums>(ctx, true);
        if (!s) return sqlite3_result_error_nomem(ctx);
        // (y, x) for the two-argument functions, as Oracle names them.
        const Decimal x = call.decimal(Arity - 1);
        s->add(x, Arity == 2 ? call.decimal(0) : x, Remove);
    });
}

template <Stat S>
void sumsValue(sqlite3_context* ctx) {
    guarded(ctx, [&] {
        const Sums* s = stateOf<Sums>(ctx, false);
        const auto v = s ? statistic(S, *s) : std::nullopt;
        if (!v) return sqlite3_result_null(ctx);
        resultDecimal(ctx, *v);
    });
}

template <Stat S>
void sumsFinal(sqlite3_context* ctx) {
    sumsValue<S>(ctx);
    freeState<Sums>(ctx);
}

// The values in order, for MEDIAN and the percentiles.
struct NumberLess {
    bool operator()(const Decimal& a, const Decimal& b) const { return compareNumbers(a, b) < 0; }
};
struct Ordered {
    std::multiset<Decimal, NumberLess> values;
    std::optional<Decimal> p;
    bool descending = false;
};

// The value at 1-based place `k` in the requested order.
const Decimal& at(const Ordered& o, int64_t k) {
    const auto n = static_cast<int64_t>(o.values.size());
    return *std::next(o.values.begin(), o.descending ? n - k : k - 1);
}

Decimal floorOf(const Decimal& d) { return d.truncated(0); }  // d is never negative here

// Oracle's PERCENTILE_CONT: row number RN = 1 + p (n - 1); between the rows
// FRN = floor(RN) and CRN = ceil(RN) the value is interpolated linearly.
Decimal continuous(const Ordered& o, const Decimal& p) {
    const Decimal n = Decimal::fromInt64(static_cast<int64_t>(o.values.size()));
    const Decimal rn = numberAdd(Decimal::fromInt64(1), numberMultiply(p, numberSubtract(n, Decimal::fromInt64(1))));
    const Decimal frn = floorOf(rn);
    const auto low = std::stoll(frn.integerDigits().empty() ? "0" : frn.integerDigits());
    if (compareNumbers(rn, frn) == 0) return at(o, low);
    const Decimal crn = numberAdd(frn, Decimal::fromInt64(1));
    return numberAdd(numberMultiply(numberSubtract(crn, rn), at(o, low)),
                     numberMultiply(numberSubtract(rn, frn), at(o, low + 1)));
}

// Oracle's PERCENTILE_DISC: the first value whose cumulative distribution
// (its place / n) reaches p.
const Decimal& discrete(const Ordered& o, const Decimal& p) {
    const auto n = static_cast<int64_t>(o.values.size());
    const Decimal place = numberMultiply(p, Decimal::fromInt64(n));
    const Decimal whole = floorOf(place);
    int64_t k = std::stoll(whole.integerDigits().empty() ? "0" : whole.integerDigits());
    if (compareNumbers(place, whole) != 0) ++k;
    return at(o, std::max<int64_t>(k, 1));
}

void checkPercentile(const Decimal& p) {
    if (p.negative || compareNumbers(p, Decimal::fromInt64(1)) > 0)
        throwOra(30493, "The percentile value should be a number between 0 and 1.");
}

// argv: x for MEDIAN; p, x, descending for the percentiles.
template <bool Median, bool Remove>
void orderedStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        BuiltinCall call(ctx, argc, argv);
        const int value = Median ? 0 : 1;
        if (call.isNull(value)) return;
        Ordered* o = stateOf<Ordered>(ctx, true);
        if (!o) return sqlite3_result_error_nomem(ctx);
        if (!Median && !o->p && !call.isNull(0)) {
            const Decimal p = call.decimal(0);
            checkPercentile(p);
            o->p = p;
            o->descending = call.integer(2) != 0;
        }
        const Decimal x = call.decimal(value);
        if (!Remove) {
            o->values.insert(x);
        } else if (auto it = o->values.find(x); it != o->values.end()) {
            o->values.erase(it);
        }
    });
}

enum class Pick { Median, Continuous, Discrete };

template <Pick P>
void orderedValue(sqlite3_context* ctx) {
    guarded(ctx, [&] {
        const Ordered* o = stateOf<Ordered>(ctx, false);
        if (!o || o->values.empty() || (P != Pick::Median && !o->p)) return sqlite3_result_null(ctx);
        if (P == Pick::Median)
            return resultDecimal(ctx, continuous(*o, numberDivide(Decimal::fromInt64(1), Decimal::fromInt64(2))));
        resultDecimal(ctx, P == Pick::Continuous ? continuous(*o, *o->p) : discrete(*o, *o->p));
    });
}

template <Pick P>
void orderedFinal(sqlite3_context* ctx) {
    orderedValue<P>(ctx);
    freeState<Ordered>(ctx);
}

using StepFn = void (*)(sqlite3_context*, int, sqlite3_value**);
using ValueFn = void (*)(sqlite3_context*);

void registerOne(sqlite3* db, SessionState* state, const char* name, int arity, StepFn step, StepFn inverse,
                 ValueFn value, ValueFn final) {
    const int rc = sqlite3_create_window_function(db, name, arity, SQLITE_UTF8 | SQLITE_DETERMINISTIC, state, step,
                                                  final, value, inverse, nullptr);
    if (rc != SQLITE_OK) throw DbError(0, std::string("cannot register ") + name + ": " + sqlite3_errstr(rc));
}

template <Stat S, int Arity>
void registerSums(sqlite3* db, SessionState* state, const char* name) {
    registerOne(db, state, name, Arity, sumsStep<Arity, false>, sumsStep<Arity, true>, sumsValue<S>, sumsFinal<S>);
}

}  // namespace

void registerStatistics(sqlite3* db, SessionState* state) {
    registerSums<Stat::Variance, 1>(db, state, "ORA_VARIANCE");
    registerSums<Stat::VarPop, 1>(db, state, "ORA_VAR_POP");
    registerSums<Stat::VarSamp, 1>(db, state, "ORA_VAR_SAMP");
    registerSums<Stat::Stddev, 1>(db, state, "ORA_STDDEV");
    registerSums<Stat::StddevPop, 1>(db, state, "ORA_STDDEV_POP");
    registerSums<Stat::StddevSamp, 1>(db, state, "ORA_STDDEV_SAMP");
    registerSums<Stat::CovarPop, 2>(db, state, "ORA_COVAR_POP");
    registerSums<Stat::CovarSamp, 2>(db, state, "ORA_COVAR_SAMP");
    registerSums<Stat::Corr, 2>(db, state, "ORA_CORR");
    registerSums<Stat::RegrSlope, 2>(db, state, "ORA_REGR_SLOPE");
    registerSums<Stat::RegrIntercept, 2>(db, state, "ORA_REGR_INTERCEPT");
    registerOne(db, state, "ORA_MEDIAN", 1, orderedStep<true, false>, orderedStep<true, true>,
                orderedValue<Pick::Median>, orderedFinal<Pick::Median>);
    registerOne(db, state, "ORA_PERCENTILE_CONT", 3, orderedStep<false, false>, orderedStep<false, true>,
                orderedValue<Pick::Continuous>, orderedFinal<Pick::Continuous>);
    registerOne(db, state, "ORA_PERCENTILE_DISC", 3, orderedStep<false, false>, orderedStep<false, true>,
                orderedValue<Pick::Discrete>, orderedFinal<Pick::Discrete>);
}

}  // namespace norva::db::sqlite
