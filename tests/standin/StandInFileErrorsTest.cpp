// A stand-in database file that is there but cannot serve is reported for
// what is wrong with it, naming the file; only a name that leads nowhere is
// "could not resolve".
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "StandInFixture.h"
#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

using test::StandInFixture;

struct Failure {
    int code = 0;
    std::string text;
};

template <typename Action>
Failure failureOf(Action action) {
    try {
        action();
    } catch (const DbError& e) {
        return {e.oraCode(), e.what()};
    }
    return {};
}

void overwrite(const std::string& path, std::streamoff at, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(at);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

TEST(StandInFile, AFileThatCannotServeIsNamedWithWhatIsWrong) {
    StandInFixture fx;
    const std::string folder = std::filesystem::path(fx.path()).parent_path();
    const std::string foreign = folder + "/foreign.db", torn = folder + "/torn.db";
    std::ofstream(foreign) << "%PDF-1.4 this is a report, not a database\n" << std::string(4096, 'x');
    std::filesystem::copy_file(fx.path(), torn);
    overwrite(torn, 16, std::string("\xff\xff\x00\x00\x00\x00", 6));  // page size and format bytes

    const struct {
        std::string path;
        int code;
        const char* says;
    } cases[] = {
        {foreign, 1578, "damaged"},
        {torn, 1578, "damaged"},
        {folder, 1157, "not a regular file"},
        {fx.path() + ".absent", 12154, "could not resolve"},
    };
    StandInDriver driver({});
    for (const auto& c : cases) {
        ConnectionParams params = fx.params();
        params.set(ConnectionParams::kDatabase, "sqlite:" + c.path);
        const Failure f = failureOf([&] { driver.connect(params); });
        EXPECT_EQ(f.code, c.code) << c.path << ": " << f.text;
        EXPECT_NE(f.text.find(c.says), std::string::npos) << f.text;
        if (c.code != 12154) {
            EXPECT_NE(f.text.find("'" + c.path + "'"), std::string::npos) << f.text;
        }
    }
}

TEST(StandInFile, ADamagedPageMetMidRunNamesTheFile) {
    StandInFixture fx;
    int root = 0, pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fx.path().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                           "WHERE name = 'NORVA_PEC.ABERTURA'",
                           -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        root = sqlite3_column_int(st, 0);
        pageSize = sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    overwrite(fx.path(), std::streamoff(root - 1) * pageSize, std::string(64, '\x7f'));

    // Opening reads only the schema: the damage is met by the first query
    // that reads the table.
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const Failure f =
        failureOf([&] { StandInFixture::rows(*session, "SELECT MAX(CODIGO_CAMARA) FROM NORVA_PEC.ABERTURA"); });
    EXPECT_EQ(f.code, 1578) << f.text;
    EXPECT_NE(f.text.find(fx.path()), std::string::npos) << f.text;
}

TEST(StandInFile, ADatabaseLockedByAnotherWriterIsBusy) {
    StandInFixture fx;
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(fx.path().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Waits for the lock as long as the driver's timeout, then gives up as
    // a NOWAIT lock would.
    const Failure f = failureOf([&] { fx.connect(); });
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    EXPECT_EQ(f.code, 54) << f.text;
    EXPECT_NO_THROW(fx.connect());
}

}  // namespace
}  // namespace norva::db::sqlite
