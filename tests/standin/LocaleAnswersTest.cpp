// The stand-in answers as Oracle does in the plant's session (numeric
// characters ',.') whatever locale the host process runs under: the neutral
// one or pt_BR.UTF-8, where the C library's own conversions write ','.
// Expected texts follow Oracle's rules: TO_CHAR of a number without a model
// writes the exact decimal with the session's decimal character and no zero
// before it; ROUND of a NUMBER rounds halves away from zero; MOD takes the
// sign of the dividend; text meets number through the session's characters,
// and a group character needs a format model.
#include <gtest/gtest.h>

#include <string>

#include "HostLocale.h"
#include "StandInFixture.h"
#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

using norva::test::kHostLocales;
using norva::test::ScopedHostLocale;
using test::StandInFixture;

struct OracleCase {
    const char* expr;      // an expression over DUAL or the fixture's openings
    const char* expected;  // Oracle's text, or "ORA-nnnnn" for its error
};

const OracleCase kArithmetic[] = {
    {"TO_CHAR(36/2)", "18"},
    {"TO_CHAR(7/2)", "3,5"},
    {"TO_CHAR(1/4)", ",25"},
    {"TO_CHAR(-1/8)", "-,125"},
    {"TO_CHAR(0.1 + 0.2)", ",3"},
    {"TO_CHAR(1.5 * 3)", "4,5"},
    {"TO_CHAR(ROUND(2.675, 2))", "2,68"},
    {"TO_CHAR(ROUND(-2.5))", "-3"},
    {"TO_CHAR(ROUND(1234.5678, -2))", "1200"},
    {"TO_CHAR(TRUNC(5.64, 1))", "5,6"},
    {"TO_CHAR(TRUNC(-5.64))", "-5"},
    {"TO_CHAR(MOD(-7, 3))", "-1"},
    {"TO_CHAR(MOD(7.5, 2))", "1,5"},
    {"TO_CHAR(MOD(-7.5, 2))", "-1,5"},
    {"TO_CHAR(FLOOR(-2.5))", "-3"},
    {"TO_CHAR(CEIL(-2.5))", "-2"},
    {"TO_CHAR(ABS(-1.25))", "1,25"},
    {"TO_CHAR(SIGN(-0.5))", "-1"},
    {"TO_CHAR(POWER(2, -2))", ",25"},
    {"TO_CHAR(1 / 0)", "ORA-01476"},
};

const OracleCase kModels[] = {
    {"TO_CHAR(1234.5, 'FM9G990D00')", "1.234,50"},
    {"TO_CHAR(18.5, 'FM999900D00')", "18,50"},  // the report's mask for hours
    {"TO_CHAR(5.25, 'FM999900D00')", "05,25"},
    {"TO_CHAR(-0.5, 'FM990D0')", "-0,5"},
    {"TO_CHAR(0.5, '99D99')", "   ,50"},
    {"TO_CHAR(7, '00')", " 07"},
    {"TO_CHAR(1234, '99')", "###"},
    {"TO_CHAR(1234.5, '9,999.99')", " 1,234.50"},  // ',' and '.' in a model are literal
    {"TO_CHAR(-5, '99MI')", " 5-"},
};

const OracleCase kTextToNumber[] = {
    {"TO_CHAR(TO_NUMBER('5,5') + 1)", "6,5"},
    {"TO_CHAR(TO_NUMBER('-,5'))", "-,5"},
    {"TO_CHAR(TO_NUMBER('1E3'))", "1000"},
    {"TO_CHAR('2,5' * 2)", "5"},
    {"TO_CHAR(TO_NUMBER('1.234,5', '9G999D9'))", "1234,5"},
    {"TO_CHAR(TO_NUMBER('1,234.5', '9,999.9'))", "1234,5"},
    {"TO_NUMBER('5.5')", "ORA-01722"},      // a point is not the session's decimal character
    {"TO_NUMBER('1.234,5')", "ORA-01722"},  // nor is a group character allowed without a model
    {"TO_NUMBER('abc')", "ORA-01722"},
    {"TO_NUMBER('1E400')", "ORA-01426"},
};

// Over the fixture's stored NUMBER(4,2) values 5.8 and 6.1 (and a NULL).
const OracleCase kStoredValues[] = {
    {"(SELECT TO_CHAR(SUM(PH)) FROM NORVA_PEC.ABERTURA)", "11,9"},
    {"(SELECT TO_CHAR(AVG(PH)) FROM NORVA_PEC.ABERTURA)", "5,95"},
    {"(SELECT TO_CHAR(MAX(PH) - MIN(PH)) FROM NORVA_PEC.ABERTURA)", ",3"},
    {"(SELECT TO_CHAR(ROUND(AVG(PH), 1)) FROM NORVA_PEC.ABERTURA)", "6"},
    {"(SELECT COUNT(*) FROM NORVA_PEC.ABERTURA WHERE PH > '5,9')", "1"},
};

std::string answer(Session& session, const std::string& expr) {
    try {
        const auto rows = StandInFixture::rows(session, "SELECT " + expr + " FROM DUAL");
        if (rows.size() != 1 || rows[0].size() != 1) return "<not one value>";
        return rows[0][0];
    } catch (const DbError& e) {
        return std::string(e.what()).substr(0, 9);
    }
}

class LocaleAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = fx_.connect();
        StandInFixture::setUpSession(*session_);
    }

    template <size_t N>
    void expectUnderEveryLocale(const OracleCase (&cases)[N]) {
        for (const char* name : kHostLocales) {
            ScopedHostLocale locale(name);
            ASSERT_TRUE(locale.switched());
            for (const OracleCase& c : cases)
                EXPECT_EQ(answer(*session_, c.expr), c.expected) << c.expr << " under " << name;
        }
    }

    StandInFixture fx_;
    std::unique_ptr<Session> session_;
};

TEST_F(LocaleAnswers, Arithmetic) { expectUnderEveryLocale(kArithmetic); }
TEST_F(LocaleAnswers, NumberFormatModels) { expectUnderEveryLocale(kModels); }
TEST_F(LocaleAnswers, TextToNumber) { expectUnderEveryLocale(kTextToNumber); }
TEST_F(LocaleAnswers, StoredValues) { expectUnderEveryLocale(kStoredValues); }

}  // namespace
}  // namespace norva::db::sqlite
