#include <gtest/gtest.h>

#include <cmath>

#include "StandInFixture.h"
#include "data/U_NORVA7.h"
#include "db/DbError.h"
#include "db/FormatSettings.h"
#include "db/Query.h"

using norva::db::Connection;
using norva::db::Query;

namespace {

double sessionCompany(Connection& c) {
    Query q(&c);
    q.setSql({"SELECT NORVA.PKG_NORVA.GET_EMPRESA EMP FROM DUAL"});
    q.open();
    return q.fieldByName("EMP").asFloat();
}

struct CompanyCase {
    const char* parameter;
    double expected;
};

class DefaultCompany : public ::testing::TestWithParam<CompanyCase> {};

}  // namespace

TEST_P(DefaultCompany, TheFirstQueryAlreadySeesTheSessionsCompany) {
    norva::db::FormatSettings::current().decimalSeparator = ',';
    auto lib = StandInPlant::instance().library(GetParam().parameter);
    lib->DBXConnection.open();
    EXPECT_EQ(sessionCompany(lib->DBXConnection), GetParam().expected);
    norva::db::FormatSettings::resetToDefaults();
}

INSTANTIATE_TEST_SUITE_P(Values, DefaultCompany,
                         ::testing::Values(CompanyCase{"12", 12}, CompanyCase{"", 0}, CompanyCase{"abc", 0},
                                           // The user's decimal separator is ',' here.
                                           CompanyCase{"3.5", 0}, CompanyCase{"3,5", 3.5}));

TEST(SessionSetUp, SetEmpresaLastsUntilTheSessionIsReestablished) {
    auto lib = StandInPlant::instance().library("3");
    auto& c = lib->DBXConnection;
    c.open();
    lib->SetEmpresa(2);
    EXPECT_EQ(sessionCompany(c), 2);
    c.close();
    EXPECT_EQ(sessionCompany(c), 3) << "a reconnect runs the set-up again with DEFAULT COMPANY";
}

TEST(SessionSetUp, ChangingAParameterEndsTheSessionAndTheNextOneStartsAfresh) {
    auto lib = StandInPlant::instance().library("1");
    auto& c = lib->DBXConnection;
    c.open();
    norva::data::InserirClausulaIn(9, norva::db::Variant::fromInteger(1), c);
    c.setParam("DEFAULT COMPANY", "2");
    EXPECT_FALSE(c.connected());
    EXPECT_EQ(sessionCompany(c), 2);
    Query q(&c);
    q.setSql({"SELECT COUNT(*) N FROM NORVA.CLAUSULA_IN WHERE CHAVE = 9"});
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0) << "keyed lists belong to the old session";
}

TEST(SessionSetUp, OfflineModeRunsNoStatementOnConnect) {
    auto lib = StandInPlant::instance().library("12");
    lib->setEPDVOFFLine(true);
    // The offline user may read the company without the role.
    lib->DBXConnection.setUserName("NORVA$PDV");
    lib->DBXConnection.setPassword(StandInPlant::instance().files().summary.offlinePassword);
    lib->DBXConnection.open();
    Query q(&lib->DBXConnection);
    q.setSql({"SELECT NORVA.PKG_NORVA.GET_EMPRESA EMP FROM DUAL"});
    q.open();
    EXPECT_TRUE(q.fieldByName("EMP").isNull());
}

TEST(SessionSetUp, AWrongRolePasswordFailsTheConnectWithTheServersError) {
    auto lib = StandInPlant::instance().library("1");
    norva::data::ModuleSettings wrong;
    wrong.rolePassword = "WRONGPASSWORD1";
    lib->setSettings(wrong);
    try {
        lib->DBXConnection.open();
        FAIL() << "connected with a wrong role password";
    } catch (const norva::db::DbError& e) {
        EXPECT_EQ(e.oraCode(), 1979);
        EXPECT_EQ(std::string(e.what()).find("WRONGPASSWORD1"), std::string::npos);
    }
    EXPECT_FALSE(lib->DBXConnection.connected());
}

TEST(SessionSetUp, ARefusedLoginIsOra01017WithoutThePassword) {
    auto lib = StandInPlant::instance().library("1");
    lib->DBXConnection.setPassword("not-the-password");
    try {
        lib->DBXConnection.open();
        FAIL();
    } catch (const norva::db::DbError& e) {
        EXPECT_EQ(e.oraCode(), 1017);
        EXPECT_EQ(std::string(e.what()).find("not-the-password"), std::string::npos);
    }
}

TEST(SecondConnection, CopiesTheMainParametersOrTheOfflineOnes) {
    auto lib = StandInPlant::instance().library("5");
    lib->SQLconectionThreadsBeforeConnect(lib->SQLconectionThreads);
    EXPECT_EQ(lib->SQLconectionThreads.param("DEFAULT COMPANY"), "5");
    EXPECT_EQ(lib->SQLconectionThreads.param("User_Name"), StandInPlant::instance().files().summary.userName);
    EXPECT_EQ(lib->SQLconectionThreads.param("EnableBCD"), "False");

    auto offline = StandInPlant::instance().library("5");
    offline->setEPDVOFFLine(true);
    offline->SQLconectionThreadsBeforeConnect(offline->SQLconectionThreads);
    lib = std::move(offline);
    EXPECT_EQ(lib->SQLconectionThreads.param("USER_NAME"), "NORVA$PDV");
    EXPECT_EQ(lib->SQLconectionThreads.param("DriverName"), "Oracle (Core Lab)");
    EXPECT_EQ(lib->SQLconectionThreads.param("PASSWORD"), StandInPlant::instance().files().summary.offlinePassword);
    EXPECT_EQ(lib->SQLconectionThreads.param("RowsetSize"), "20") << "stored parameters stay";
}

namespace {

struct PrivilegeCase {
    const char* what;
    bool asOfflineUser;
    const char* sql;
    int oraCode;  // 0: allowed
};

class Privileges : public ::testing::TestWithParam<PrivilegeCase> {};

int oraCodeOfRunning(Connection& c, const std::string& sql) {
    try {
        Query q(&c);
        q.setSql({sql});
        if (sql.rfind("SELECT", 0) == 0)
            q.open();
        else
            q.execSQL();
    } catch (const norva::db::DbError& e) {
        return e.oraCode();
    }
    return 0;
}

}  // namespace

// A session that has not enabled NORVA_USER (offline mode runs no set-up)
// holds only its user's direct grants.
TEST_P(Privileges, WithoutTheRoleOnlyDirectGrantsCount) {
    const auto& c = GetParam();
    const auto& plant = StandInPlant::instance();
    auto lib = plant.library("1");
    lib->setEPDVOFFLine(true);
    if (c.asOfflineUser) {
        lib->DBXConnection.setUserName("NORVA$PDV");
        lib->DBXConnection.setPassword(plant.files().summary.offlinePassword);
    }
    lib->DBXConnection.open();
    EXPECT_EQ(oraCodeOfRunning(lib->DBXConnection, c.sql), c.oraCode) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Grants, Privileges,
    ::testing::Values(
        PrivilegeCase{"no role: a host table does not exist", false, "SELECT COUNT(*) N FROM NORVA_PEC.DIA", 942},
        PrivilegeCase{"no role: nor does the keyed-list table", false,
                      "INSERT INTO NORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 2)", 942},
        PrivilegeCase{"no role: a package is undeclared", false, "BEGIN NORVA.PKG_NORVA.SET_EMPRESA(1); END;", 6550},
        PrivilegeCase{"no role: a function in a query is an invalid identifier", false,
                      "SELECT NORVA.PKG_NORVA.GET_EMPRESA E FROM DUAL", 904},
        PrivilegeCase{"no role: DUAL and SYSDATE need no grant", false, "SELECT SYSDATE D FROM DUAL", 0},
        PrivilegeCase{"offline user: its direct execute grant", true, "BEGIN NORVA.PKG_NORVA.SET_EMPRESA(1); END;", 0},
        PrivilegeCase{"offline user: its direct select grant", true, "SELECT COUNT(*) N FROM NORVA_FIS.EMPRESA", 0},
        PrivilegeCase{"offline user: reading is not changing", true, "DELETE NORVA_FIS.EMPRESA WHERE 1 = 0", 1031},
        PrivilegeCase{"offline user: nothing granted beyond", true, "SELECT COUNT(*) N FROM NORVA_PEC.DIA", 942}));

TEST(SessionSetUp, WithTheRoleEnabledTheHostsObjectsAreThere) {
    auto lib = StandInPlant::instance().library("1");
    lib->DBXConnection.open();
    EXPECT_EQ(oraCodeOfRunning(lib->DBXConnection, "SELECT COUNT(*) N FROM NORVA_PEC.DIA"), 0);
    EXPECT_EQ(oraCodeOfRunning(lib->DBXConnection, "DELETE NORVA.CLAUSULA_IN WHERE CHAVE = 1"), 0);
}
