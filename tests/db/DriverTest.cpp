// Driver choice, connection parameters and the data-type map rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FakeDriver.h"
#include "db/DataType.h"
#include "db/Driver.h"

namespace norva::db {
namespace {

// The cases sit on the limits of applyMapRules. A FmtBCD with a fraction becomes Double up to
// precision 38, and 39 stays as it is. A whole BCD takes the smallest integer that holds its
// digits: 99 fits a signed byte, 9999 fits Int16 and 99999999 fits Int32, while 9 digits stay BCD.
TEST(MapRulesTest, Table) {
    struct Case {
        DataType source;
        int precision, scale;
        DataType expected;
    };
    const Case cases[] = {
        {DataType::FmtBCD, 38, 10, DataType::Double},
        {DataType::FmtBCD, 0, 1, DataType::Double},
        {DataType::FmtBCD, 38, 38, DataType::Double},
        {DataType::FmtBCD, 20, 0, DataType::FmtBCD},  // whole wide decimals stay
        {DataType::FmtBCD, 39, 2, DataType::FmtBCD},
        {DataType::BCD, 0, 0, DataType::SByte},
        {DataType::BCD, 2, 0, DataType::SByte},
        {DataType::BCD, 3, 0, DataType::Int16},
        {DataType::BCD, 4, 0, DataType::Int16},
        {DataType::BCD, 5, 0, DataType::Int32},
        {DataType::BCD, 8, 0, DataType::Int32},
        {DataType::BCD, 9, 0, DataType::BCD},
        {DataType::BCD, 4, 2, DataType::BCD},  // fractions are never made whole
        {DataType::DateTime, 0, 0, DataType::DateTimeStamp},
        {DataType::Date, 0, 0, DataType::Date},
        {DataType::Double, 0, 0, DataType::Double},
        {DataType::AnsiString, 0, 0, DataType::AnsiString},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyMapRules(c.source, c.precision, c.scale), c.expected)
            << dataTypeName(c.source) << " p" << c.precision << " s" << c.scale;
}

// A second set under another casing replaces the value but keeps the first entry's place and
// spelling, so three calls leave two items. A missing name reads as an empty string, so has is
// what tells it from a name set to empty text.
TEST(ConnectionParamsTest, NamesIgnoreCaseAndKeepTheFirstSpelling) {
    ConnectionParams p;
    p.set("User_Name", "ana");
    p.set("USER_NAME", "bia");
    p.set("Database", "ORCL");
    ASSERT_EQ(p.items().size(), 2u);
    EXPECT_EQ(p.items()[0], (std::pair<std::string, std::string>{"User_Name", "bia"}));
    EXPECT_EQ(p.get("user_name"), "bia");
    EXPECT_TRUE(p.has("DATABASE"));
    EXPECT_EQ(p.get("missing"), "");
    p.remove("database");
    EXPECT_FALSE(p.has("Database"));
}

TEST(DriverRegistryTest, ChoosesTheDriverFromTheParams) {
    const auto dir = std::filesystem::temp_directory_path() / "norva_db_driver_test";
    std::filesystem::create_directories(dir);
    const auto existing = (dir / "plant.db").string();
    // The file has to be on disk before the choice runs: its path has no sqlite: prefix, so
    // existence is what selects SQLite. absent.db in the same folder is never created and falls to
    // ODBC.
    std::ofstream(existing) << "x";

    struct Case {
        std::string driverId, database, expected;
    };
    const Case cases[] = {
        {"", "sqlite:/nowhere/x", "SQLite"},        {"", "SQLITE:rel.db", "SQLite"}, {"", existing, "SQLite"},
        {"", (dir / "absent.db").string(), "ODBC"}, {"", "PLANT_ORCL", "ODBC"},      {"", "", "ODBC"},
        {"Custom", "sqlite:x", "Custom"},  // an explicit choice wins
    };
    for (const Case& c : cases) {
        ConnectionParams p;
        // The id is left unset when empty, so those cases are decided by the database text.
        if (!c.driverId.empty()) p.set("driverid", c.driverId);
        p.set(ConnectionParams::kDatabase, c.database);
        EXPECT_EQ(DriverRegistry::chooseFor(p), c.expected) << c.database;
    }
    std::filesystem::remove_all(dir);
}

TEST(DriverRegistryTest, CreatesRegisteredDriversIgnoringCase) {
    // The reset also registers the fake driver, so it must come before create.
    test::resetFakeDatabase();
    auto driver = DriverRegistry::create("FAKE");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->id(), test::kFakeDriverId);
    EXPECT_EQ(DriverRegistry::create("NoSuchDriver"), nullptr);
}

}  // namespace
}  // namespace norva::db
