/*
 * Checks three conversions of the ODBC layer on literal input, with no connection: diagnostic
 * records to a DbError, one record to the question whether the session is lost, and column
 * metadata to a DataType. The metadata passes through two functions in turn, so its expected
 * values hold for the pair and not for either one alone.
 */
#include <gtest/gtest.h>

#include "db/odbc/ColumnReader.h"
#include "db/odbc/OdbcDiagnostics.h"

#include <sqlext.h>

namespace norva::db::odbc {
namespace {

// The texts are as vendors' ODBC drivers write them.
TEST(OdbcDiagnostics, ServerMessageKeepsItsOraCodeAndText) {
    // The code is nonzero only for Oracle messages. The SQLite record has native error 1, yet 0 is
    // expected, since 1 would pass for an ORA code; its SQLSTATE goes into the text instead.
    struct Case {
        std::vector<DiagRecord> records;
        int code;
        std::string what;
    };
    const Case cases[] = {
        {{{"42S02", 942, "[Oracle][ODBC][Ora]ORA-00942: table or view does not exist\n"}},
         942,
         "ORA-00942: table or view does not exist"},
        {{{"28000", 1017, "[Oracle][ODBC][Ora]ORA-01017: invalid username/password; logon denied"}},
         1017,
         "ORA-01017: invalid username/password; logon denied"},
        // The ORA record need not be the first one.
        {{{"01000", 0, "[unixODBC][Driver Manager]warning"},
          {"HY000", 6550, "[Oracle][ODBC][Ora]ORA-06550: line 1, column 7:\nPLS-00201"}},
         6550,
         "ORA-06550: line 1, column 7:\nPLS-00201"},
        // Other servers keep their text, without the vendor tags.
        {{{"HY000", 1, "[SQLite]no such table: NOPE (1)"}}, 0, "no such table: NOPE (1) (SQLSTATE HY000)"},
    };
    for (const Case& c : cases) {
        const DbError e = errorFromDiagnostics(c.records, {});
        EXPECT_EQ(e.oraCode(), c.code);
        // The closing newline of the first message is dropped, while the one inside the ORA-06550
        // text stays.
        EXPECT_EQ(e.what(), c.what);
    }
}

TEST(OdbcDiagnostics, LostSessionIsToldApartFromOrdinaryErrors) {
    struct Case {
        DiagRecord record;
        bool lost;
    };
    // 08S01 is enough by its SQLSTATE, with native code 0. HY000 is a general state, so there the
    // Oracle code decides: 3113 and 28 mean a lost session. The eight-digit number must not be cut
    // down to a known code.
    const Case cases[] = {
        {{"08S01", 0, "[Oracle][ODBC]Communication link failure"}, true},
        {{"HY000", 3113, "[Oracle][ODBC][Ora]ORA-03113: end-of-file on communication channel"}, true},
        {{"HY000", 28, "[Oracle][ODBC][Ora]ORA-00028: your session has been killed"}, true},
        {{"08001", 0, "could not connect to server"}, false},  // connecting, nothing to lose
        {{"42S02", 942, "[Oracle][ODBC][Ora]ORA-00942: table or view does not exist"}, false},
        {{"HY000", 0, "ORA-12345678 is not a code we know"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(meansConnectionLost(c.record), c.lost) << c.record.text;
}

// What the driver's metadata becomes once the connection's map rules apply.
TEST(OdbcColumnTypes, DriverMetadataFeedsTheMapRules) {
    struct Case {
        SQLSMALLINT sqlType;
        SQLULEN size;
        SQLSMALLINT digits;
        DataType mapped;
    };
    // Size and digits choose among the decimal types: with no digits, 8 still fits Int32 but 9
    // becomes BCD, and at size 38 two digits give Double while none gives FmtBCD.
    const Case cases[] = {
        {SQL_DECIMAL, 2, 0, DataType::SByte},   {SQL_NUMERIC, 4, 0, DataType::Int16},
        {SQL_DECIMAL, 8, 0, DataType::Int32},   {SQL_DECIMAL, 9, 0, DataType::BCD},
        {SQL_DECIMAL, 10, 2, DataType::BCD},    {SQL_DECIMAL, 38, 2, DataType::Double},
        {SQL_NUMERIC, 38, 0, DataType::FmtBCD}, {SQL_TYPE_TIMESTAMP, 19, 0, DataType::DateTimeStamp},
        {SQL_TYPE_DATE, 10, 0, DataType::Date}, {SQL_WVARCHAR, 40, 0, DataType::WideString},
        {SQL_DOUBLE, 15, 0, DataType::Double},
    };
    for (const Case& c : cases) {
        // The SQL type is translated first, and the map rules then narrow or widen that result
        // using the same size and digits.
        const DataType source = dataTypeForSqlType(c.sqlType, c.size, c.digits);
        EXPECT_EQ(applyMapRules(source, int(c.size), c.digits), c.mapped)
            << "sql type " << c.sqlType << " (" << c.size << "," << c.digits << ")";
    }
}

}  // namespace
}  // namespace norva::db::odbc
