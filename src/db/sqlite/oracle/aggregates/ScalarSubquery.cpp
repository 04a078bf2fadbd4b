// ORA_SCALAR(x): the aggregate a scalar subquery is wrapped in, so that a
// subquery giving a second row raises Oracle's error where SQLite would quietly
// take the first row; no row gives NULL, one row its value.
#include "db/sqlite/oracle/aggregates/ScalarSubquery.h"

#include <sqlite3.h>

#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

struct ScalarState {
    sqlite3_value* value;
    bool seen;
};

void scalarStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* state = static_cast<ScalarState*>(sqlite3_aggregate_context(ctx, sizeof(ScalarState)));
    if (!state) return sqlite3_result_error_nomem(ctx);
    if (state->seen) return sqlite3_result_error(ctx, "ORA-01427: single-row subquery returns more than one row", -1);
    state->seen = true;
    state->value = sqlite3_value_dup(argv[0]);
    if (!state->value) sqlite3_result_error_nomem(ctx);
}

void scalarFinal(sqlite3_context* ctx) {
    auto* state = static_cast<ScalarState*>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->value) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, state->value);
    sqlite3_value_free(state->value);
    state->value = nullptr;
}

}  // namespace

void registerScalarSubquery(sqlite3* db) {
    const int rc = sqlite3_create_function_v2(db, "ORA_SCALAR", 1, SQLITE_UTF8, nullptr, nullptr, scalarStep,
                                              scalarFinal, nullptr);
    if (rc != SQLITE_OK) throw DbError(0, std::string("cannot register ORA_SCALAR: ") + sqlite3_errstr(rc));
}

}  // namespace norva::db::sqlite
