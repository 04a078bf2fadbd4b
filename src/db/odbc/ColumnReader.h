#pragma once

#include <sql.h>

#include "db/Driver.h"

namespace norva::db::odbc {

// The column type the map rules see for an ODBC column: NUMBER(p,s) of up to
// 18 digits is a BCD, wider or unsized numbers a wide decimal (FmtBCD), a
// date-time a DateTime (which the rules turn into a timestamp), and so on.
DataType dataTypeForSqlType(SQLSMALLINT sqlType, SQLULEN columnSize, SQLSMALLINT decimalDigits);

// Describes result column `index` (1-based) from the driver's metadata.
ColumnInfo describeColumn(SQLHSTMT stmt, SQLUSMALLINT index);

// Reads column `index` of the current row as the kind its type holds
// (Int64 for whole numbers, Double for fractions, DateTime, UTF-8 text);
// SQL NULL becomes a null Variant. Throws DbError on a driver failure.
Variant readColumn(SQLHSTMT stmt, SQLUSMALLINT index, const ColumnInfo& column);

}  // namespace norva::db::odbc
