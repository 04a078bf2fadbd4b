// A bind of each kind stored into a column of each type, read back with
// TO_CHAR (session ',.' and 'DD/MM/YYYY'): converted as Oracle converts it,
// or refused with Oracle's error. A client's double is taken at the 15
// digits a double holds, so 0.1 + 0.2 computed by the client stores 0.3.
#include <gtest/gtest.h>

#include <string>

#include "StandInFixture.h"
#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

using test::StandInFixture;

struct IntoColumn {
    const char* column;
    Variant value;
    const char* expected;  // TO_CHAR of the stored value, "<null>", or "ORA-nnnnn"
};

std::string storeAndRead(Session& session, const IntoColumn& c) {
    try {
        session.execute(std::string("UPDATE NORVA_PEC.VALOR SET ") + c.column + " = :X WHERE ID = 1",
                        {Param{"X", DataType::Unknown, c.value}});
        const auto rows = StandInFixture::rows(
            session, std::string("SELECT '[' || TO_CHAR(") + c.column + ") || ']' FROM NORVA_PEC.VALOR WHERE ID = 1");
        return rows.at(0).at(0) == "[]" ? "<null>" : rows.at(0).at(0).substr(1, rows[0][0].size() - 2);
    } catch (const DbError& e) {
        return std::string(e.what()).substr(0, 9);
    }
}

TEST(BindIntoColumns, EachKindIntoEachColumnType) {
    StandInFixture fx;
    fx.exec(R"(CREATE TABLE "NORVA_PEC.VALOR" (ID NUMBER(5) PRIMARY KEY, P NUMBER(4,2), V NUMBER,
               N30 NUMBER(30), C5 CHAR(5), T5 VARCHAR2(5), D DATE);
               INSERT INTO "NORVA_PEC.VALOR" (ID) VALUES (1))");
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const Variant march15 = Variant::fromDateTime(DateTime::fromParts(2026, 3, 15));
    const IntoColumn cases[] = {
        // Whole numbers.
        {"P", Variant::fromInt64(5), "5"},
        {"N30", Variant::fromInt64(INT64_MIN), "-9223372036854775808"},
        {"C5", Variant::fromInt64(42), "42   "},
        {"T5", Variant::fromInt64(42), "42"},
        {"D", Variant::fromInt64(5), "ORA-00932"},
        {"P", Variant::fromBoolean(true), "1"},
        // Doubles and currency.
        {"V", Variant::fromDouble(0.1 + 0.2), ",3"},
        {"P", Variant::fromDouble(2.675), "2,68"},
        {"P", Variant::fromDouble(123.4), "ORA-01438"},
        {"V", Variant::fromCurrencyScaled(12345), "1,2345"},
        {"C5", Variant::fromDouble(0.5), ",5   "},
        {"D", Variant::fromDouble(46096), "ORA-00932"},
        // Text: read as a number with the session's characters.
        {"P", Variant::fromAnsiString("5,5"), "5,5"},
        {"P", Variant::fromAnsiString(" -0 "), "0"},
        {"P", Variant::fromAnsiString("5.5"), "ORA-01722"},
        {"V", Variant::fromAnsiString("abc"), "ORA-01722"},
        {"V", Variant::fromAnsiString("1e400"), "ORA-01426"},
        {"N30", Variant::fromAnsiString("123456789012345678901234567890"), "123456789012345678901234567890"},
        {"V", Variant::fromAnsiString("1234567890123456789012345678901234567890"),
         "1234567890123456789012345678901234567900"},
        {"C5", Variant::fromAnsiString("ab"), "ab   "},
        {"C5", Variant::fromAnsiString("abcdef"), "ORA-12899"},
        {"T5", Variant::fromAnsiString("ab "), "ab "},
        {"D", Variant::fromAnsiString("15/03/2026"), "15/03/2026"},
        // Dates.
        {"D", march15, "15/03/2026"},
        {"V", march15, "ORA-00932"},
        // NULL of any kind, and '' which Oracle takes for NULL.
        {"P", Variant::null(), "<null>"},
        {"C5", Variant::fromAnsiString(""), "<null>"},
        {"D", Variant::null(), "<null>"},
    };
    for (const IntoColumn& c : cases)
        EXPECT_EQ(storeAndRead(*session, c), c.expected) << c.column << " = " << c.value.asString();
}

// What a client reads back: a number too long for a double comes as its exact
// digits, one that fits as a number.
TEST(BindIntoColumns, LongNumbersReadBackExactly) {
    StandInFixture fx;
    fx.exec(R"(CREATE TABLE "NORVA_PEC.VALOR" (ID NUMBER(5) PRIMARY KEY, V NUMBER))");
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    session->execute("INSERT INTO NORVA_PEC.VALOR (ID, V) VALUES (1, 1/3)", {});
    session->execute("INSERT INTO NORVA_PEC.VALOR (ID, V) VALUES (2, 2.5)", {});
    auto cursor = session->openQuery("SELECT V FROM NORVA_PEC.VALOR ORDER BY ID", {});
    std::vector<Variant> row;
    ASSERT_TRUE(cursor->fetch(row));
    EXPECT_EQ(row.at(0).asString(), "0." + std::string(40, '3'));
    ASSERT_TRUE(cursor->fetch(row));
    EXPECT_EQ(row.at(0).kind(), VarKind::Double);
    EXPECT_DOUBLE_EQ(row.at(0).asDouble(), 2.5);
}

}  // namespace
}  // namespace norva::db::sqlite
