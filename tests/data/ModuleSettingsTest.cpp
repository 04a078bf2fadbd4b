/*
 * Checks how ModuleSettings reads a settings file and how it chooses one for a database. The
 * reading tests write a temporary file with a given mode, load it, and compare the fields or the
 * text of the std::runtime_error, which must name the file and keep its values out. The lookup
 * tests build a private folder tree, point the environment at it and ask which file wins or which
 * paths are tried. The environment is shared by the whole process, so these tests rely on running
 * one after another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/ModuleSettings.h"

using norva::data::ModuleSettings;
namespace fs = std::filesystem;

namespace {

// mkstemp creates a unique file and writes its name over the X's, so tmpl has to be a writable
// array. The body goes in before the mode is set, and chmod gives exactly that mode whatever the
// umask. The caller removes the file.
fs::path writeSettings(const std::string& body, mode_t mode) {
    char tmpl[] = "/tmp/norva-settings-XXXXXX";
    const int fd = mkstemp(tmpl);
    close(fd);
    std::ofstream(tmpl) << body;
    chmod(tmpl, mode);
    return tmpl;
}

}  // namespace

TEST(ModuleSettings, ReadsTheKeysOfAnOwnerOnlyFile) {
    // Covers a comment line, a \r\n ending that must not stay in the value, and a value with a
    // second "=", which is kept whole as x=y.
    const auto path = writeSettings("# demo\nROLE_PASSWORD=ABC123\r\nOFFLINE_USER_PASSWORD=x=y\n", 0600);
    const auto s = ModuleSettings::load(path);
    EXPECT_EQ(s.rolePassword, "ABC123");
    // load leaves this password out even though the file holds it; offlinePassword reads it from
    // the same path on request.
    EXPECT_EQ(s.offlineUserPassword, "") << "read only where it is used";
    EXPECT_EQ(ModuleSettings::offlinePassword(path.string()), "x=y");
    EXPECT_EQ(s.sourcePath, path.string());
    fs::remove(path);
}

// Mode 0644 lets group and others read, which is enough for a refusal. The message has to name the
// path, so the user knows which file to correct, yet must not carry the password into a log or a
// dialog.
TEST(ModuleSettings, RefusesAFileOthersMayReadWithoutShowingItsContent) {
    const auto path = writeSettings("ROLE_PASSWORD=SECRETVALUE\n", 0644);
    try {
        ModuleSettings::load(path);
        FAIL() << "a world-readable settings file was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find("SECRETVALUE"), std::string::npos);
    }
    fs::remove(path);
}

TEST(ModuleSettings, AFileThatCannotBeReadIsAnErrorNamingIt) {
    // The process id keeps two runs at the same time apart, as mkfifo fails when the path already
    // exists.
    const std::string pipe = "/tmp/norva-settings-fifo-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto big = writeSettings(std::string(70 * 1024, '#'), 0600);
    // Reading blindly would not end well for these: /dev/zero has no end, and opening a pipe that
    // has no writer blocks. The last file is one line of 71680 # signs.
    for (const std::string& path :
         {std::string("/nonexistent/norva.settings"), std::string("/dev/zero"), pipe, big.string()}) {
        try {
            ModuleSettings::load(path);
            ADD_FAILURE() << path << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    fs::remove(pipe);
    fs::remove(big);
}

namespace {

// A home folder and a stand-in folder of its own, and a clean environment.
struct LookupFolders {
    fs::path root;
    LookupFolders() {
        char tmpl[] = "/tmp/norva-lookup-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "config" / "norva");
        fs::create_directories(root / "data");
        // Both variables steer the search, so one is pointed at the private tree and the other
        // removed; a settings file of the person running the tests is then not picked up.
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        unsetenv("NORVA_R10PH_SETTINGS");
    }
    // Runs even when an ASSERT leaves the test early, so the next test meets neither these
    // variables nor the folders.
    ~LookupFolders() {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("NORVA_R10PH_SETTINGS");
        fs::remove_all(root);
    }
    // Writes a settings file below root, replacing one of the same name; its folder must already
    // exist. The role password serves as a label that tells which file was chosen, and mode 0600
    // is needed for the file to be accepted.
    std::string put(const fs::path& relative, const std::string& role) const {
        const fs::path path = root / relative;
        std::ofstream(path) << "ROLE_PASSWORD=" << role << "\n";
        chmod(path.c_str(), 0600);
        return path.string();
    }
};

}  // namespace

TEST(ModuleSettings, OneLookupOrderForEveryDatabase) {
    LookupFolders f;
    const std::string standIn = "sqlite:" + (f.root / "data" / "plant.db").string();
    const std::string user = f.put("config/norva/r10ph.settings", "USERFOLDER");

    // Nothing beside the stand-in: the user's folder, as for an Oracle service.
    EXPECT_EQ(ModuleSettings::find(standIn).rolePassword, "USERFOLDER");
    // A service name points to no folder, so there is nothing beside it to look at.
    EXPECT_EQ(ModuleSettings::find("PLANTA_PROD").rolePassword, "USERFOLDER");

    // Beside the stand-in comes before the user's folder.
    f.put("data/plant.settings", "BESIDE");
    EXPECT_EQ(ModuleSettings::find(standIn).rolePassword, "BESIDE");
    // The plain path of the database file leads to the same neighbour as the form with the sqlite:
    // prefix.
    EXPECT_EQ(ModuleSettings::find((f.root / "data" / "plant.db").string()).rolePassword, "BESIDE");

    // The environment variable comes first, and alone: a typo in it is not
    // replaced by another file.
    const std::string env = f.put("env.settings", "FROMENV");
    setenv("NORVA_R10PH_SETTINGS", env.c_str(), 1);
    EXPECT_EQ(ModuleSettings::find(standIn).rolePassword, "FROMENV");
    // Two other files would serve here, but the variable's path is the only one tried. A missing
    // file is no exception at this stage: sourcePath stays empty and triedList gives the path to
    // report.
    setenv("NORVA_R10PH_SETTINGS", (f.root / "typo.settings").c_str(), 1);
    const auto missing = ModuleSettings::find(standIn);
    EXPECT_TRUE(missing.sourcePath.empty());
    EXPECT_EQ(missing.triedList(), (f.root / "typo.settings").string());
}

TEST(ModuleSettings, NoFileFoundListsEveryPathTried) {
    LookupFolders f;
    const auto none = ModuleSettings::find("sqlite:" + (f.root / "data" / "plant.db").string());
    EXPECT_TRUE(none.sourcePath.empty());
    // The paths are joined in the order of the search, and plant.db has become plant.settings in
    // the first. The system path must hold no file on the machine that runs this, or find would
    // return it.
    EXPECT_EQ(none.triedList(), (f.root / "data" / "plant.settings").string() + ", " +
                                    (f.root / "config" / "norva" / "r10ph.settings").string() + ", " +
                                    ModuleSettings::kSystemPath);
}

TEST(ModuleSettings, TheServersFileComesLastWithOrWithoutAHome) {
    LookupFolders f;
    // The user's own file overrides the server's; a service without HOME or
    // XDG_CONFIG_HOME still finds the server's.
    EXPECT_EQ(ModuleSettings::candidates("PLANTA_PROD"),
              (std::vector<std::string>{(f.root / "config" / "norva" / "r10ph.settings").string(),
                                        "/etc/norva/r10ph.settings"}));
    // The value is copied before unsetenv, as the pointer from getenv need not survive it. An
    // unset HOME becomes an empty string here and is left unset at the end.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // Both have to go, because either one is enough to give the user a settings folder.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(ModuleSettings::candidates("PLANTA_PROD"), std::vector<std::string>{"/etc/norva/r10ph.settings"});
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

TEST(ModuleSettings, LogFolderIsReadAndEmptyWhenNotGiven) {
    const auto with = writeSettings("ROLE_PASSWORD=A\nLOG_FOLDER=/var/log/norva\n", 0600);
    const auto without = writeSettings("ROLE_PASSWORD=A\n", 0600);
    EXPECT_EQ(ModuleSettings::load(with).logFolder, "/var/log/norva");
    // An absent key is no error. The empty text is what lets the library fall back to the folder
    // beside the host.
    EXPECT_EQ(ModuleSettings::load(without).logFolder, "");
    fs::remove(with);
    fs::remove(without);
}

TEST(ModuleSettings, ARepeatedKeyIsRefusedNamingTheKeyNotTheValues) {
    // In the second body the repeated key is ODBC_DRIVER and the password between the two appears
    // once, so an error about one key must not show the value of another either.
    for (const char* body :
         {"ROLE_PASSWORD=FIRST1\nROLE_PASSWORD=SECOND2\n", "ODBC_DRIVER=a\nROLE_PASSWORD=FIRST1\r\nODBC_DRIVER=b\n"}) {
        const auto path = writeSettings(body, 0600);
        try {
            ModuleSettings::load(path);
            ADD_FAILURE() << "a repeated key was accepted: " << body;
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("repete a chave"), std::string::npos) << text;
            EXPECT_NE(text.find(path.string()), std::string::npos) << text;
            EXPECT_EQ(text.find("FIRST1"), std::string::npos) << text;
            EXPECT_EQ(text.find("SECOND2"), std::string::npos) << text;
        }
        fs::remove(path);
    }
}

// A substitute font is named exactly, once per family (the family without
// regard to case, as fonts are matched), and nothing else under "font.".
TEST(ModuleSettings, FontSubstitutesAreReadStrictly) {
    const auto path = writeSettings(
        "ROLE_PASSWORD=A1\nfont.substitute.Arial=DejaVu Sans\nfont.substitute.Times New Roman=DejaVu Serif\n", 0600);
    const auto s = ModuleSettings::load(path);
    // Spaces inside a family name are kept on both sides of the "=", and the entries stay in the
    // order of the file.
    ASSERT_EQ(s.fontSubstitutes.size(), 2u);
    EXPECT_EQ(s.fontSubstitutes[0].family, "Arial");
    EXPECT_EQ(s.fontSubstitutes[0].substitute, "DejaVu Sans");
    EXPECT_EQ(s.fontSubstitutes[1].family, "Times New Roman");
    EXPECT_EQ(s.fontSubstitutes[1].substitute, "DejaVu Serif");
    fs::remove(path);

    // Each entry breaks one rule, and says is the part of the message that must appear. In the
    // first, Arial and arial count as one family, and the message quotes the key as the second
    // line wrote it. Blanks at the ends are refused, not trimmed.
    const struct {
        const char* line;
        const char* says;
    } refused[] = {
        {"font.substitute.Arial=DejaVu Sans\nfont.substitute.arial=Noto Sans\n",
         "repete a chave font.substitute.arial"},
        {"font.substitute.=DejaVu Sans\n", "a chave font.substitute. precisa do nome da fonte do desenho"},
        {"font.substitute. Arial=DejaVu Sans\n", "precisa do nome da fonte do desenho, sem espaços nas pontas"},
        {"font.substitute.Arial=\n", "a chave font.substitute.Arial precisa do nome da fonte que a substitui"},
        {"font.substitute.Arial=DejaVu Sans \n", "precisa do nome da fonte que a substitui, sem espaços nas pontas"},
        {"font.subst.Arial=DejaVu Sans\n", "a chave font.subst.Arial não é conhecida"},
    };
    for (const auto& c : refused) {
        // Adds the offending line to any failure in this round of the loop; otherwise the cases
        // could not be told apart.
        SCOPED_TRACE(c.line);
        // The valid password line comes first so that the font line is the only thing to object
        // to.
        const auto bad = writeSettings(std::string("ROLE_PASSWORD=A1\n") + c.line, 0600);
        try {
            ModuleSettings::load(bad);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
        }
        fs::remove(bad);
    }
}
