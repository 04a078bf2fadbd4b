#pragma once

struct sqlite3;

namespace norva::db::sqlite {

// ORA_SCALAR(x), the aggregate the bridge wraps a scalar subquery's column
// in: NULL for no row, the value for one, ORA-01427 from the second.
void registerScalarSubquery(sqlite3* db);

}  // namespace norva::db::sqlite
