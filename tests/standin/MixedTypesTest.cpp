// Mixed types where Oracle documents the conversion (session numeric
// characters ',.'): DECODE converts the subject and every search value to the
// type of the first search value, every result to the type of the first
// result (VARCHAR2 when that is NULL), and NULL matches NULL; NVL converts its
// second argument to the first one's type, evaluating both; NVL2 its third to
// the second one's type.
#include <gtest/gtest.h>

#include <string>

#include "StandInFixture.h"
#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

using test::StandInFixture;

struct MixedCase {
    const char* expr;
    const char* expected;  // the value as text, or "ORA-nnnnn"
};

template <size_t N>
void expectAnswers(const MixedCase (&cases)[N]) {
    StandInFixture fx;
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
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

TEST(MixedTypes, DecodeTakesTheFirstSearchAndResultTypes) {
    const MixedCase cases[] = {
        {"DECODE(1, '01', 'match', 'no')", "no"},  // 1 becomes '1', not '01'
        {"DECODE(1, '1', 'match', 'no')", "match"},
        {"DECODE('01', 1, 'match', 'no')", "match"},  // '01' becomes 1
        {"DECODE('x', 1, 'match', 'no')", "ORA-01722"},
        {"DECODE(2, 1, 1, '7')", "7"},  // '7' becomes the number 7
        {"DECODE(2, 1, 1, 'x')", "ORA-01722"},
        {"DECODE(2, 1, NULL, 0.5)", ",5"},  // a NULL first result makes text
        {"DECODE(NULL, NULL, 'both null', 'no')", "both null"},
        {"DECODE(2, 1, 'one', 2, 'two')", "two"},
        {"DECODE(3, 1, 'one', 2, 'two')", "<null>"},
    };
    expectAnswers(cases);
}

TEST(MixedTypes, NvlAndNvl2ConvertToTheLeadingType) {
    const MixedCase cases[] = {
        {"NVL(1, 'x')", "ORA-01722"},  // both evaluated
        {"TO_CHAR(NVL(TO_NUMBER(NULL), '5,5') + 1)", "6,5"},
        {"NVL(TO_CHAR(NULL), 0.5)", ",5"},  // the number becomes text
        {"NVL('a', 1)", "a"},
        {"TO_CHAR(NVL2(NULL, 1, '7') + 1)", "8"},
        {"NVL2(NULL, 1, 'x')", "ORA-01722"},
        {"NVL2(1, 'a', 2)", "a"},
        {"COALESCE(NULL, NULL, 2)", "2"},
    };
    expectAnswers(cases);
}

}  // namespace
}  // namespace norva::db::sqlite
