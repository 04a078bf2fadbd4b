// Every statement the module sends must translate and be accepted by SQLite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestDb.h"
#include "db/DbError.h"

namespace norva::db::sqlite::testing {
namespace {

std::filesystem::path statementsDir() { return NORVA_BRIDGE_STATEMENTS; }

std::string readStatement(const std::string& file) {
    std::ifstream in(statementsDir() / file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ModuleStatements : public ::testing::TestWithParam<std::string> {};

TEST_P(ModuleStatements, TranslateAndPrepareOnSqlite) {
    TestDb db;
    std::string sql = readStatement(GetParam());
    ASSERT_FALSE(sql.empty());
    Translation t;
    try {
        t = translate(sql, db.catalog());
    } catch (const DbError& e) {
        FAIL() << GetParam() << ": " << e.what();
    }
    ASSERT_FALSE(t.sqliteSql.empty());
    ASSERT_EQ(t.sqliteSql.size(), t.paramNames.size());
    for (const std::string& s : t.sqliteSql) {
        std::string error;
        EXPECT_TRUE(db.prepares(s, error)) << error << "\n" << s;
    }
}

std::vector<std::string> statementFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(statementsDir(), ec)) {
        if (entry.path().extension() == ".sql") files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

INSTANTIATE_TEST_SUITE_P(All, ModuleStatements, ::testing::ValuesIn(statementFiles()),
                         [](const auto& info) {
                             std::string n = info.param.substr(0, info.param.size() - 4);
                             return n;
                         });

}  // namespace
}  // namespace norva::db::sqlite::testing
