// Every statement the module sends must translate and be accepted by SQLite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ModuleStatements.h"
#include "TestDb.h"
#include "db/DbError.h"

namespace norva::db::sqlite::testing {
namespace {

// The module's statements: those the data module and the report keep beside
// their code, and those composed at run time from them and the search
// dialogs' wrappers.
const std::filesystem::path kFolders[] = {NORVA_DATA_STATEMENTS, NORVA_REPORT_STATEMENTS};

// A file that cannot be opened gives an empty text here, and the check for an empty statement in
// the test then reports it.
std::string readStatement(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// (name, text)
using Statement = std::pair<std::string, std::string>;

class ModuleStatements : public ::testing::TestWithParam<Statement> {};

TEST_P(ModuleStatements, TranslateAndPrepareOnSqlite) {
    TestDb db;
    const std::string& sql = GetParam().second;
    ASSERT_FALSE(sql.empty());
    Translation t;
    // The error is caught so that the failure names the statement; an escaping exception would not
    // say so plainly which text was refused.
    try {
        t = translate(sql, db.catalog());
    } catch (const DbError& e) {
        FAIL() << GetParam().first << ": " << e.what();
    }
    ASSERT_FALSE(t.sqliteSql.empty());
    // One source statement may become several for SQLite, and each needs its own list of
    // parameters, even an empty one.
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
        // With the error code a missing folder yields no entries instead of an exception. This
        // runs while the tests are being registered, and the folder test below reports the gap.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".sql") inFolder.push_back(entry.path().string());
        }
        // Directory order is unspecified; sorting keeps the order of the tests the same on every
        // host.
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

TEST(ModuleStatementFolders, EachHoldsStatements) {
    for (const auto& folder : kFolders) {
        const auto files = statementFiles();
        EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                                [&](const std::string& f) { return std::filesystem::path(f).parent_path() == folder; }))
            << "no statements in " << folder;
    }
}

std::vector<Statement> moduleStatements() {
    std::vector<Statement> statements;
    for (const std::string& file : statementFiles())
        statements.emplace_back(std::filesystem::path(file).stem().string(), readStatement(file));
    for (auto& composed : composedStatements()) statements.push_back(std::move(composed));
    return statements;
}

// The statement's name becomes part of the test's name. GoogleTest wants such names unique and
// made of letters, digits and underscores, so two files with the same stem, even in different
// folders, would clash.
INSTANTIATE_TEST_SUITE_P(All, ModuleStatements, ::testing::ValuesIn(moduleStatements()),
                         [](const auto& info) { return info.param.first; });

}  // namespace
}  // namespace norva::db::sqlite::testing
