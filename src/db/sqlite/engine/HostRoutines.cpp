#include "db/sqlite/engine/HostRoutines.h"

#include <sqlite3.h>

#include <exception>
#include <new>

#include "db/DbError.h"
#include "db/sqlite/engine/SqliteCatalog.h"
#include "db/sqlite/engine/ValueBinding.h"

namespace norva::db::sqlite {
namespace {

Variant runBody(RoutineBinding& binding, int argc, sqlite3_value** argv) {
    std::vector<Variant> args;
    args.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) args.push_back(variantFromSqlite(argv[i], DataType::Unknown));
    ++binding.bodyRuns;
    return binding.routine->body(*binding.session, args);
}

// A deterministic routine's result comes from its memo when the same
// arguments were seen since the data last changed. Errors are not kept: the
// next call raises them again.
Variant resultOf(RoutineBinding& binding, int argc, sqlite3_value** argv) {
    sqlite3* db = binding.session->db;
    if (!binding.routine->deterministic || db == nullptr) return runBody(binding, argc, argv);
    std::string key = RoutineMemo::keyOf(argc, argv);
    if (const Variant* known = binding.memo.find(db, key)) return *known;
    Variant result = runBody(binding, argc, argv);
    binding.memo.remember(db, std::move(key), result);
    return result;
}

void callRoutine(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* binding = static_cast<RoutineBinding*>(sqlite3_user_data(ctx));
    const Routine& routine = *binding->routine;
    try {
        if (argc < routine.minArgs || argc > routine.maxArgs)
            throw DbError(6550,
                          "PLS-00306: wrong number or types of arguments in call to '" + routine.oracleName + "'");
        const Variant result = resultOf(*binding, argc, argv);
        if (routine.isProcedure()) return sqlite3_result_null(ctx);
        resultFromVariant(ctx, result);
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

}  // namespace

std::vector<std::unique_ptr<RoutineBinding>> registerHostRoutines(sqlite3* db, SessionState* session,
                                                                  const RoutineSet& routines) {
    std::vector<std::unique_ptr<RoutineBinding>> bindings;
    for (const Routine& routine : routines) {
        bindings.push_back(std::make_unique<RoutineBinding>(RoutineBinding{session, &routine}));
        const std::string name = SqliteCatalog::sqliteRoutineName(routine.oracleName);
        // Never SQLITE_DETERMINISTIC: even a deterministic routine reads rows,
        // so SQLite may not fold its calls or index them; the memo does the
        // reuse, and knows when the rows change.
        const int rc = sqlite3_create_function_v2(db, name.c_str(), -1, SQLITE_UTF8, bindings.back().get(), callRoutine,
                                                  nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw DbError(0, "cannot register routine " + routine.oracleName);
    }
    return bindings;
}

}  // namespace norva::db::sqlite
