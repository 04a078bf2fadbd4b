/*
 * Checks how a connection argument becomes connection text, whether it is the text itself or the
 * path of a file holding it. Direct text gets its separators turned into line ends, while file
 * content comes back unchanged, with a warning if others may read it. Most results go on through
 * ConnectionText::parse to show the values that come out.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "data/ConnectionArgument.h"
#include "data/ConnectionText.h"

using norva::data::ConnectionArgument;
using norva::data::ConnectionText;
namespace fs = std::filesystem;

namespace {

using norva::test::TempFolder;

}  // namespace

TEST(ConnectionArgument, SemicolonsAndBackslashNEndLinesOfAText) {
    // The second text holds a backslash and the letter n as two characters; the third mixes a real
    // line feed with a semicolon.
    for (const char* text : {"SERVER NAME=sqlite:/x.db;USER NAME=ana;PASSWORD=a=b",
                             "SERVER NAME=sqlite:/x.db\\nUSER NAME=ana\\nPASSWORD=a=b",
                             "SERVER NAME=sqlite:/x.db\nUSER NAME=ana;PASSWORD=a=b"}) {
        const auto parsed = ConnectionText::parse(ConnectionArgument::read(text).text);
        EXPECT_EQ(parsed.value("SERVER NAME"), "sqlite:/x.db") << text;
        EXPECT_EQ(parsed.value("USER NAME"), "ana") << text;
        EXPECT_EQ(parsed.value("PASSWORD"), "a=b") << text;
    }
}

TEST(ConnectionArgument, AFileIsReadAsItIsAndOnlyWarnedAboutWhenOthersMayReadIt) {
    TempFolder tmp;
    // In a file ';' is part of a value.
    const std::string body = "SERVER NAME=X\r\nPASSWORD=p;q\r\n";
    const auto own = ConnectionArgument::read(tmp.file("own.connection", body, 0600));
    EXPECT_EQ(own.text, body);
    EXPECT_TRUE(own.warning.empty());
    EXPECT_EQ(ConnectionText::parse(own.text).value("PASSWORD"), "p;q");

    const std::string shared = tmp.file("shared.connection", body, 0644);
    const auto open = ConnectionArgument::read(shared);
    EXPECT_EQ(open.text, body) << "a warning, not a refusal";
    EXPECT_NE(open.warning.find(shared), std::string::npos);
    // The warning may name the file but must not quote the password in it.
    EXPECT_EQ(open.warning.find("p;q"), std::string::npos);
}

TEST(ConnectionArgument, WhatIsNoSmallRegularFileIsAnErrorNamingIt) {
    TempFolder tmp;
    const std::string fifo = (tmp.path / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // 66560 bytes in a regular, readable file, so its size is the only reason to refuse it.
    const std::string big = tmp.file("big.connection", std::string(65 * 1024, 'x'), 0600);
    const std::string typo = (tmp.path / "plant.conection").string();
    // /dev/zero must not grow, the FIFO must not block, the folder and the
    // misspelt file must say which path failed.
    for (const std::string& path : {std::string("/dev/zero"), fifo, big, tmp.path.string(), typo}) {
        try {
            ConnectionArgument::read(path);
            // ADD_FAILURE lets the loop go on to the remaining paths, where FAIL would end the
            // test.
            ADD_FAILURE() << path << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}
