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

// The module's statements: those the data module and the report keep beside
// their code, and the dialogs' composed forms kept here.
const std::filesystem::path kFolders[] = {NORVA_DATA_STATEMENTS, NORVA_REPORT_STATEMENTS, NORVA_BRIDGE_STATEMENTS};

std::string readStatement(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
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
    for (const auto& folder : kFolders) {
        std::vector<std::string> inFolder;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".sql") inFolder.push_back(entry.path().string());
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

TEST(ModuleStatementFolders, EachHoldsStatements) {
    for (const auto& folder : kFolders) {
        const auto files = statementFiles();
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& f) {
            return std::filesystem::path(f).parent_path() == folder;
        })) << "no statements in " << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(All, ModuleStatements, ::testing::ValuesIn(statementFiles()),
                         [](const auto& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
}  // namespace norva::db::sqlite::testing
