#include <gtest/gtest.h>

#include "db/NumberText.h"

#include <algorithm>
#include <cmath>

#include "StandInFixture.h"
#include "data/ClausulaInEmLotes.h"
#include "data/U_NORVA7.h"
#include "db/Query.h"

using norva::data::InserirClausulaIn;
using norva::data::LimparClausulaIn;
using norva::db::Connection;
using norva::db::DateTime;
using norva::db::Query;
using norva::db::Variant;

namespace {

class SharedRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        lib = StandInPlant::instance().library("1");
        lib->DBXConnection.open();
    }
    Connection& c() { return lib->DBXConnection; }

    // "NUMERO|DATA|CARACTER" of every row of a key, in insertion order.
    std::vector<std::string> rows(int key) {
        Query q(&c());
        q.setSql({"SELECT NUMERO, DATA, CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = :K"});
        q.setAsInteger("K", key);
        q.open();
        std::vector<std::string> out;
        for (; !q.eof(); q.next()) {
            auto cell = [&](const char* f) {
                return q.fieldByName(f).isNull() ? std::string("-") : q.fieldByName(f).asString();
            };
            out.push_back(cell("NUMERO") + "|" + cell("DATA") + "|" + cell("CARACTER"));
        }
        return out;
    }

    std::unique_ptr<norva::data::TGlobal_Library> lib;
};

}  // namespace

TEST_F(SharedRoutines, EachAcceptedKindGoesToItsColumn) {
    LimparClausulaIn(20, c());
    InserirClausulaIn(20, Variant::fromInteger(25), c());
    InserirClausulaIn(20, Variant::fromSmallInt(7), c());
    InserirClausulaIn(20, Variant::fromAnsiString("ME"), c());
    InserirClausulaIn(20, Variant::fromDateTime(DateTime::fromParts(2026, 12, 10)), c());
    InserirClausulaIn(20, Variant::fromInteger(25), c());
    EXPECT_EQ(rows(20), (std::vector<std::string>{"25|-|-", "7|-|-", "-|-|ME", "-|10/12/2026|-", "25|-|-"}));
}

TEST_F(SharedRoutines, RefusedKindsRaiseBeforeAnythingIsWritten) {
    LimparClausulaIn(21, c());
    for (const Variant& v : {Variant::fromBoolean(true), Variant(), Variant::null(), Variant::fromInt64(5),
                             Variant::fromWord(3), Variant::fromShortInt(1), Variant::fromOleStr("x")}) {
        try {
            InserirClausulaIn(21, v, c());
            FAIL() << "accepted kind " << static_cast<int>(v.kind());
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    EXPECT_TRUE(rows(21).empty());
}

TEST_F(SharedRoutines, ClearingOneKeyLeavesTheOthers) {
    InserirClausulaIn(22, Variant::fromInteger(1), c());
    InserirClausulaIn(23, Variant::fromInteger(2), c());
    LimparClausulaIn(22, c());
    LimparClausulaIn(99, c());  // a key without rows is no error
    EXPECT_TRUE(rows(22).empty());
    EXPECT_EQ(rows(23), std::vector<std::string>{"2|-|-"});
}

TEST_F(SharedRoutines, BulkInsertKeepsEveryTextAndCountAcrossItsStatements) {
    // 401 texts: two full statements and one of a single row.
    std::vector<std::pair<std::string, int>> texts;
    for (int i = 0; i < 401; ++i) texts.emplace_back("T" + std::to_string(i) + (i % 2 ? "'" : ""), i % 5 + 1);
    LimparClausulaIn(24, c());
    norva::data::InserirClausulaInEmLotes(24, texts, c());
    std::vector<std::string> expected;
    for (const auto& [text, count] : texts) expected.push_back(std::to_string(count) + "|-|" + text);
    std::vector<std::string> got = rows(24);
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

TEST_F(SharedRoutines, ServerClockFollowsTheServersOffset) {
    StandInPlant::instance().setClockOffset(0.25);
    c().close();  // the server's clock setting is read when a session starts
    const double skew = norva::data::ObterDataHoraServidor(c()).days - DateTime::now().days;
    StandInPlant::instance().setClockOffset(0);
    EXPECT_NEAR(skew, 0.25, 1.0 / 24 / 60);
}

TEST_F(SharedRoutines, LogoOfTheSessionsCompanyOrNothing) {
    EXPECT_FALSE(norva::data::ObterLogotipoEmpresa(c()).isNull()) << "company 1 has a logo";
    lib->SetEmpresa(3);
    EXPECT_TRUE(norva::data::ObterLogotipoEmpresa(c()).isNull()) << "company 3 has none";
}

TEST_F(SharedRoutines, SetEmpresaRefusesACodeThatNamesNoCompanyAndKeepsTheSessionsOwn) {
    lib->SetEmpresa(3);
    for (const double code : {999.0, -1.0, 2.5}) {
        try {
            lib->SetEmpresa(code);
            ADD_FAILURE() << "company " << code << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("A empresa " + norva::db::formatGeneral(code, 15) + " não existe"),
                      std::string::npos)
                << e.what();
        }
    }
    norva::db::Query q(&c());
    q.setSql({"SELECT NORVA.PKG_NORVA.GET_EMPRESA AS E FROM DUAL"});
    q.open();
    EXPECT_EQ(q.fieldByName("E").asInteger(), 3);
}
