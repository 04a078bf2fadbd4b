/*
 * Checks EventLog on real folders and files: how the day names the file, which lines are stamped,
 * what a folder or file that cannot be made leads to, and which folder the library object logs to.
 * Tests that need a known time pass the log a clock callback, then compare the written file byte
 * for byte. The library's test also changes environment variables, which belong to the whole
 * process, so it relies on no other test running at the same moment.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "data/EventLog.h"
#include "data/U_Global_Library.h"

using norva::data::EventLog;
using norva::db::DateTime;
namespace fs = std::filesystem;

namespace {

using norva::test::TempFolder;

// Reads the bytes unaltered, so the \r\n endings can be compared. A file that does not exist reads
// as empty text.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// An empty name becomes Notificacoes_, underscore included, while a given name is followed
// directly by the date. Each part has two digits: 31 December 2009 gives 091231.
TEST(EventLog, FileNamesCarryTheDayAsYymmdd) {
    const DateTime day = DateTime::fromParts(2026, 3, 3);
    EXPECT_EQ(EventLog::fileName("", day), "Notificacoes_260303.txt");
    EXPECT_EQ(EventLog::fileName("Balanca", day), "Balanca260303.txt");
    EXPECT_EQ(EventLog::fileName("X", DateTime::fromParts(2009, 12, 31)), "X091231.txt");
}

// Capitals make the marker: "inicio" in small letters is stamped like any other line. A FIM line
// is followed by an empty one, but "INICIO e FIM" is treated as an INICIO line and gets none.
TEST(EventLog, WritesMarkersAloneAndStampsEverythingElse) {
    TempFolder tmp;
    const fs::path folder = tmp.path / "a" / "LogPDV";
    EventLog log(folder.string(), [] { return DateTime::fromParts(2026, 3, 3, 14, 5, 9); });
    log.save("INICIO da carga", "");
    log.save("pesagem 12", "");
    log.save("inicio minusculo", "");
    log.save("FIM da carga", "");
    log.save("INICIO e FIM", "");
    EXPECT_EQ(readAll(folder / "Notificacoes_260303.txt"),
              "INICIO da carga\r\n"
              "03/03/2026 14:05:09 - pesagem 12\r\n"
              "03/03/2026 14:05:09 - inicio minusculo\r\n"
              "FIM da carga\r\n\r\n"
              "INICIO e FIM\r\n");
}

TEST(EventLog, StampIsReadWhenTheLineIsWritten) {
    TempFolder tmp;
    int calls = 0;
    // The first reading picks the file, the second stamps the line: just
    // before midnight they straddle two days.
    EventLog log(tmp.path.string(), [&] {
        return ++calls == 1 ? DateTime::fromParts(2026, 3, 3, 23, 59, 59) : DateTime::fromParts(2026, 3, 4, 0, 0, 0);
    });
    // With the readings the other way round, the line stamped 03/03/2026 23:59:59 would land in
    // N260304.txt.
    log.save("virada", "N");
    EXPECT_EQ(readAll(tmp.path / "N260303.txt"), "04/03/2026 00:00:00 - virada\r\n");
}

TEST(EventLog, AFolderThatCannotBeCreatedWritesNothingSilently) {
    TempFolder tmp;
    // A regular file where a parent folder is needed makes the creation fail for root too, whom
    // permissions would not stop.
    const fs::path blocker = tmp.path / "file";
    std::ofstream(blocker) << "x";
    EventLog log((blocker / "LogPDV").string());
    EXPECT_NO_THROW(log.save("lost", ""));
    EXPECT_FALSE(fs::exists(blocker / "LogPDV"));
}

TEST(EventLog, AFileThatCannotBeOpenedRaises) {
    if (geteuid() == 0) {
        // root writes through permissions; use a folder in the file's place.
        TempFolder tmp;
        const DateTime day = DateTime::fromParts(2026, 3, 3);
        // A folder holding the day's file name cannot be opened for writing by anyone. The clock
        // is fixed so that the log asks for exactly this name.
        fs::create_directories(tmp.path / EventLog::fileName("", day));
        EventLog log(tmp.path.string(), [&] { return day; });
        EXPECT_THROW(log.save("x", ""), std::ios_base::failure);
        return;
    }
    TempFolder tmp;
    // Mode 0500 lets the folder be entered and listed but no file be created in it. The write
    // permission returns at the end so the folder can be cleaned up.
    chmod(tmp.path.c_str(), 0500);
    EventLog log(tmp.path.string());
    EXPECT_THROW(log.save("x", ""), std::ios_base::failure);
    chmod(tmp.path.c_str(), 0700);
}

TEST(EventLog, HostFolderIsBesideTheRunningProgram) {
    const auto exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(EventLog::hostLogFolder(), (exe.parent_path() / "LogPDV").string() + "/");
}

TEST(EventLog, TheModuleLogsWhereTheSettingsSayElseBesideTheHost) {
    TempFolder tmp;
    // A settings file named by this variable would be used before the one beside the database.
    unsetenv("NORVA_R10PH_SETTINGS");
    setenv("XDG_CONFIG_HOME", tmp.path.c_str(), 1);  // no user's file of this machine
    norva::data::TGlobal_Library lib;
    EXPECT_EQ(lib.logFolder(), EventLog::hostLogFolder()) << "no LOG_FOLDER: beside the host, as before";

    // The settings found for the connection's server, before it connects.
    const std::string folder = (tmp.path / "var" / "log" / "norva").string();
    // plant.settings is found because it has the folder and base name of plant.db, the database
    // set on the connection below.
    tmp.file("plant.settings", "ROLE_PASSWORD=A\nLOG_FOLDER=" + folder + "\n");
    lib.DBXConnection.setDatabase("sqlite:" + (tmp.path / "plant.db").string());
    lib.SaveLog("conectado", "");
    const auto written = fs::path(folder) / EventLog::fileName("", DateTime::now());
    // This line is stamped by the real clock, so only the text after the stamp is compared.
    EXPECT_NE(readAll(written).find(" - conectado\r\n"), std::string::npos) << written;

    lib.setLogFolder((tmp.path / "given").string());
    EXPECT_EQ(lib.logFolder(), (tmp.path / "given").string()) << "a folder set by the host wins";
    unsetenv("XDG_CONFIG_HOME");
}

TEST(EventLog, TimeSeparatorIsTheOneTheUsersTimeFormatShows) {
    const std::pair<const char*, char> cases[] = {
        {"%H:%M:%S", ':'},  {"%T", ':'}, {"%H.%M.%S", '.'}, {"%I:%M:%S %p", ':'},
        {"%Hh%Mm%Ss", 'h'}, {"%R", ':'}, {"", ':'},         {"%H%M%S", ':'},
    };
    // The separator is whatever follows the hour: %Hh%Mm%Ss gives h. The short forms %T and %R
    // stand for colons, and a format with nothing between its fields, or an empty one, falls back
    // to a colon.
    for (const auto& [format, separator] : cases) EXPECT_EQ(EventLog::timeSeparatorOf(format), separator) << format;
}
