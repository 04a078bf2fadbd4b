#pragma once

struct sqlite3;

namespace norva::db::sqlite {

// Registers the ORA_LISTAGG aggregate on `db`.
void registerListAgg(sqlite3* db);

}  // namespace norva::db::sqlite
