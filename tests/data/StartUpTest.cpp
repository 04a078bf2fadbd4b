#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <filesystem>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "NotDumped.h"
#include "StandInFixture.h"
#include "data/StartUp.h"
#include "db/Query.h"

using norva::data::ConnectionCharset;
using norva::data::ConnectionValues;

TEST(StartUp, ConnectionTextGivesItsFourValues) {
    const auto v = ConnectionValues::parse("SERVER NAME=sqlite:/x.db\r\nUSER NAME=OPERADOR\nPASSWORD=a=b\nOTHER=1",
                                           ConnectionCharset::Utf8, "prog");
    EXPECT_EQ(v.server, "sqlite:/x.db");
    EXPECT_EQ(v.user, "OPERADOR");
    EXPECT_EQ(v.password, "a=b");
    EXPECT_EQ(v.company, "");
}

TEST(StartUp, AByteTheLocaleRejectsNamesOriginAndKeyNeverTheValue) {
    const std::string text =
        "SERVER NAME=s\nUSER NAME=u\nPASSWORD=se\xff"
        "gredo\n";
    try {
        ConnectionValues::parse(text, ConnectionCharset::Locale, "DBSyncXE");
        FAIL() << "an invalid byte was accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("DBSyncXE: ", 0), 0u) << message;
        EXPECT_NE(message.find("\"PASSWORD\""), std::string::npos) << message;
        EXPECT_EQ(message.find("gredo"), std::string::npos) << message;
    }
    // A bad byte on a line nobody reads does not stop the connection.
    EXPECT_NO_THROW(ConnectionValues::parse("SERVER NAME=s\nNOTE=\xff\n", ConnectionCharset::Locale, "DBSyncXE"));
}

TEST(StartUp, AnEmptyCompanyRemovesTheOneSetBefore) {
    norva::db::Connection c;
    norva::data::applyConnection(c, {"sqlite:/a.db", "U", "P", "7"});
    EXPECT_EQ(c.param("DEFAULT COMPANY"), "7");
    norva::data::applyConnection(c, {"sqlite:/b.db", "V", "Q", ""});
    EXPECT_EQ(c.param("DEFAULT COMPANY"), "");
    EXPECT_EQ(c.param(norva::db::ConnectionParams::kUserName), "V");
}

TEST(StartUp, AProgramConnectsTheDataModuleFromTheHostsConnectionText) {
    const auto& files = StandInPlant::instance().files();
    std::ifstream in(files.connectionPath);
    std::stringstream text;
    text << in.rdbuf();
    const int dumpable = ::prctl(PR_GET_DUMPABLE);
    norva::data::startAndConnect(text.str(), "test");
    ASSERT_NE(norva::data::Global_Library, nullptr);
    norva::db::Query q(&norva::data::Global_Library->DBXConnection);
    q.setSql({"SELECT NORVA.PKG_NORVA.GET_EMPRESA EMP FROM DUAL"});
    q.open();
    EXPECT_EQ(q.fieldByName("EMP").asString(), std::to_string(files.summary.defaultCompany));

    // Inside a host the passwords the module keeps are left out of a core
    // dump page by page; the process's own dump setting stays the host's.
    auto& library = *norva::data::Global_Library;
    const norva::db::Secret* password = library.DBXConnection.params().secret(norva::db::ConnectionParams::kPassword);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->view(), files.summary.userPassword);
    EXPECT_TRUE(norva::test::notDumped(password->storage()));
    EXPECT_TRUE(norva::test::notDumped(library.settings().rolePassword.storage()));
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), dumpable);
    delete norva::data::Global_Library;
    norva::data::Global_Library = nullptr;
}

// The first of repeated keys counts and a company that is not a number is
// 0, as the host's modules always did; the notes say so, without a secret.
TEST(StartUp, WhatWasTakenFromAnAmbiguousTextIsNoted) {
    const struct {
        const char* text;
        std::vector<std::string> notes;
    } cases[] = {
        {"SERVER NAME=s\nPASSWORD=first\nDEFAULT COMPANY=3\n", {}},
        {"SERVER NAME=s\nPASSWORD=first\npassword=second\n",
         {"r10ph: a chave \"PASSWORD\" aparece 2 vezes no texto de conexão; vale a primeira."}},
        {"SERVER NAME=s\nDEFAULT COMPANY=abc\nSERVER NAME=t\n",
         {"r10ph: a chave \"SERVER NAME\" aparece 2 vezes no texto de conexão; vale a primeira.",
          "r10ph: DEFAULT COMPANY \"abc\" não é um número; a sessão usa a empresa 0."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> notes;
        ConnectionValues::parse(c.text, ConnectionCharset::Utf8, "r10ph", &notes);
        EXPECT_EQ(notes, c.notes);
        for (const std::string& note : notes) EXPECT_EQ(note.find("second"), std::string::npos);
    }
    EXPECT_EQ(ConnectionValues::parse("PASSWORD=first\nPASSWORD=second\n", ConnectionCharset::Utf8, "x").password,
              "first");
}

// Before a driver sees them: what would come back as ORA-12154 without a
// path, or as ORA-01017 (an empty file is a new database with no users).
TEST(StartUp, AServerNameThatCannotBeOpenedIsNamedBeforeConnecting) {
    char folder[] = "/tmp/norva-server-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string dir = folder;
    std::ofstream(dir + "/vazio.db").close();
    ::mkdir((dir + "/pasta.db").c_str(), 0700);
    const struct {
        std::string server;
        const char* says;  // nullptr: accepted
    } cases[] = {
        {"", "não informa o banco de dados (SERVER NAME)"},
        {"sqlite:" + dir + "/falta.db", "falta.db não pode ser aberto"},
        {dir + "/falta.db", "falta.db não pode ser aberto"},
        {"sqlite:" + dir + "/vazio.db", "vazio.db está vazio"},
        {dir + "/pasta.db", "pasta.db não é um arquivo comum"},
        {"PLANTA_PROD", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        try {
            norva::data::checkServerName(c.server, "r10ph");
            EXPECT_EQ(c.says, nullptr) << "accepted";
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.says, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("r10ph: ", 0), 0u) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}
