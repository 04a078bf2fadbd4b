// A bind has the type of the value bound to it, and Oracle's implicit
// conversions follow that type as they follow a column's (session with
// numeric characters ',.' and dates 'DD/MM/YYYY'): text meeting a number
// becomes a number, or ORA-01722 when it is not one; a number meeting text
// makes the text a number; text meeting a DATE is read with the session's
// date format; a NUMBER never meets a DATE (ORA-00932).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandInFixture.h"
#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

using test::StandInFixture;

Param bound(const char* name, Variant value) { return Param{name, DataType::Unknown, std::move(value)}; }

struct BindCase {
    const char* sql;
    std::vector<Param> params;
    const char* expected;  // the one value as text, or "ORA-nnnnn"
};

std::string answer(Session& session, const BindCase& c) {
    try {
        const auto rows = StandInFixture::rows(session, c.sql, c.params);
        if (rows.size() != 1 || rows[0].size() != 1) return "<" + std::to_string(rows.size()) + " rows>";
        return rows[0][0];
    } catch (const DbError& e) {
        return std::string(e.what()).substr(0, 9);
    }
}

TEST(BindTypes, ConversionsFollowTheTypeOfTheBoundValue) {
    StandInFixture fx;
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const Variant five = Variant::fromInt64(5);
    const BindCase cases[] = {
        // A number bind makes the text literal a number.
        {"SELECT CASE WHEN '5' = :N THEN 'yes' ELSE 'no' END FROM DUAL", {bound("N", five)}, "yes"},
        {"SELECT CASE WHEN '05' = :N THEN 'yes' ELSE 'no' END FROM DUAL", {bound("N", five)}, "yes"},
        // A text bind compares as text with text.
        {"SELECT CASE WHEN '5' = :N THEN 'yes' ELSE 'no' END FROM DUAL",
         {bound("N", Variant::fromAnsiString("05"))},
         "no"},
        // Text in arithmetic is read with the session's decimal character.
        {"SELECT TO_CHAR(:N + 1) FROM DUAL", {bound("N", Variant::fromAnsiString("5,5"))}, "6,5"},
        {"SELECT TO_CHAR(:N + 1) FROM DUAL", {bound("N", Variant::fromAnsiString("5.5"))}, "ORA-01722"},
        {"SELECT 1 FROM DUAL WHERE 1 = :T", {bound("T", Variant::fromAnsiString("abc"))}, "ORA-01722"},
        // Against stored columns: a NUMBER(5) column and a text bind; a
        // VARCHAR2 column and a number bind (the column becomes the number).
        {"SELECT DESCRICAO FROM NORVA_PEC.CAMARA WHERE CODIGO = :T",
         {bound("T", Variant::fromAnsiString("5"))},
         "Maturação"},
        {"SELECT DESCRICAO FROM NORVA_PEC.CAMARA WHERE CODIGO = :T",
         {bound("T", Variant::fromAnsiString("x"))},
         "ORA-01722"},
        {"SELECT COUNT(*) FROM NORVA_PEC.CAMARA WHERE DESCRICAO = :N", {bound("N", five)}, "ORA-01722"},
        // Dates: a date bind, a text bind read as DD/MM/YYYY, a number bind refused.
        {"SELECT COUNT(*) FROM NORVA_PEC.ABERTURA WHERE TRUNC(DATA_ABERTURA) = :D",
         {bound("D", Variant::fromDateTime(DateTime::fromParts(2026, 3, 15)))},
         "2"},
        {"SELECT COUNT(*) FROM NORVA_PEC.ABERTURA WHERE TRUNC(DATA_ABERTURA) = :D",
         {bound("D", Variant::fromAnsiString("15/03/2026"))},
         "2"},
        {"SELECT COUNT(*) FROM NORVA_PEC.ABERTURA WHERE TRUNC(DATA_ABERTURA) = :D",
         {bound("D", Variant::fromDouble(46096))},
         "ORA-00932"},
        // A NULL with a declared type is still NULL of that type.
        {"SELECT NVL(TO_CHAR(:N + 1), 'null') FROM DUAL", {Param{"N", DataType::Double, Variant::null()}}, "null"},
    };
    for (const BindCase& c : cases)
        EXPECT_EQ(answer(*session, c), c.expected) << c.sql << " with " << c.params[0].value.asString();
}

// One statement run with a number bind, then text binds: each run is
// translated for the type it is given, not for the first one cached.
TEST(BindTypes, TheSameStatementFollowsEachRunsBindType) {
    StandInFixture fx;
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const char* sql = "SELECT TO_CHAR(:N * 2) FROM DUAL";
    EXPECT_EQ(answer(*session, {sql, {bound("N", Variant::fromDouble(2.5))}, ""}), "5");
    EXPECT_EQ(answer(*session, {sql, {bound("N", Variant::fromAnsiString("2,5"))}, ""}), "5");
    EXPECT_EQ(answer(*session, {sql, {bound("N", Variant::fromAnsiString("2,5x"))}, ""}), "ORA-01722");
    EXPECT_EQ(answer(*session, {sql, {bound("N", Variant::fromDouble(2.5))}, ""}), "5");
}

}  // namespace
}  // namespace norva::db::sqlite
