#include <gtest/gtest.h>

#include "data/ConnectionText.h"

using norva::data::ConnectionText;

struct TextCase {
    const char* text;
    const char* key;
    const char* expected;
};

class ConnectionTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(ConnectionTextCases, ReadsTheKeyAsTheHostMeansIt) {
    const auto& c = GetParam();
    EXPECT_EQ(ConnectionText::parse(c.text).value(c.key), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Lines, ConnectionTextCases,
                         ::testing::Values(TextCase{"SERVER NAME=PLANT\r\nUSER NAME=ana\r\n", "SERVER NAME", "PLANT"},
                                           // Key names ignore letter case.
                                           TextCase{"server name=plant\nuser name=ana", "SERVER NAME", "plant"},
                                           // Blanks around "=" belong to the name and the value.
                                           TextCase{"SERVER NAME =PLANT", "SERVER NAME", ""},
                                           TextCase{"SERVER NAME= PLANT ", "SERVER NAME", " PLANT "},
                                           // A value keeps everything after the first "=".
                                           TextCase{"PASSWORD=a=b=c", "PASSWORD", "a=b=c"},
                                           // The first of two lines with one name wins.
                                           TextCase{"USER NAME=first\rUSER NAME=second", "USER NAME", "first"},
                                           // CR, LF and CR LF all end lines; an empty line is no line.
                                           TextCase{"A=1\r\rDEFAULT COMPANY=12\n", "DEFAULT COMPANY", "12"},
                                           TextCase{"A=1\r\nB=2\rC=3\nD=4", "D", "4"},
                                           // Lines without "=" are ignored; missing keys read as empty.
                                           TextCase{"garbage\nSERVER NAME=X", "SERVER NAME", "X"},
                                           TextCase{"", "PASSWORD", ""},
                                           TextCase{"SERVER NAME=X", "DEFAULT COMPANY", ""}));

TEST(ConnectionText, AHugeTextIsReadWhole) {
    std::string text(1 << 20, 'x');
    text += "\nDEFAULT COMPANY=3";
    EXPECT_EQ(ConnectionText::parse(text).value("DEFAULT COMPANY"), "3");
}
