// DECODE converts as Oracle documents it: the subject and every search value
// to the type of the first search value, every result to the type of the
// first result (VARCHAR2 when that is NULL); NULL matches NULL. Session
// numeric characters ',.'.
#include <gtest/gtest.h>

#include <string>

#include "StandInFixture.h"
#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

using test::StandInFixture;

TEST(DecodeConversion, SearchAndResultTypesComeFromTheFirstOnes) {
    StandInFixture fx;
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const struct {
        const char* expr;
        const char* expected;  // the value as text, or "ORA-nnnnn"
    } cases[] = {
        {"DECODE(1, '01', 'match', 'no')", "no"},        // 1 becomes '1', not '01'
        {"DECODE(1, '1', 'match', 'no')", "match"},
        {"DECODE('01', 1, 'match', 'no')", "match"},     // '01' becomes 1
        {"DECODE('x', 1, 'match', 'no')", "ORA-01722"},
        {"DECODE(2, 1, 1, '7')", "7"},                   // '7' becomes the number 7
        {"DECODE(2, 1, 1, 'x')", "ORA-01722"},
        {"DECODE(2, 1, NULL, 0.5)", ",5"},               // a NULL first result makes text
        {"DECODE(NULL, NULL, 'both null', 'no')", "both null"},
        {"DECODE(2, 1, 'one', 2, 'two')", "two"},
        {"DECODE(3, 1, 'one', 2, 'two')", "<null>"},
    };
    for (const auto& c : cases) {
        std::string got;
        try {
            got = StandInFixture::rows(*session, std::string("SELECT ") + c.expr + " FROM DUAL").at(0).at(0);
        } catch (const DbError& e) {
            got = std::string(e.what()).substr(0, 9);
        }
        EXPECT_EQ(got, c.expected) << c.expr;
    }
}

}  // namespace
}  // namespace norva::db::sqlite
