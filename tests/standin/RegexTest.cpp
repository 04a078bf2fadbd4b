// What the SQL answers cannot show: a runaway pattern stops at a limit, and
// a long text with a pattern that needs no backtracking is still answered.
#include <gtest/gtest.h>

#include <string>

#include "db/DbError.h"
#include "db/sqlite/oracle/regex/OraRegex.h"

namespace norva::db::sqlite {
namespace {

TEST(Regex, NestedQuantifiersStopAtTheMatchLimit) {
    const OraRegex re("(a+)+b", "", "REGEXP_LIKE");
    RegexMatch m;
    // With no 'b' in the text PCRE2 knows there is no match before it tries.
    EXPECT_FALSE(re.find(std::string(10000, 'a'), 0, m));
    // With a 'b' past a blocker it has to try, and would take for ever.
    try {
        re.find(std::string(10000, 'a') + "cb", 0, m);
        FAIL() << "the runaway match returned";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 12733);
        EXPECT_NE(e.message().find("REGEXP_LIKE"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("limit"), std::string::npos) << e.message();
    }
}

TEST(Regex, GroupsAndOffsetsAreBytes) {
    const OraRegex re("(ç)(x)?(ã)", "i", "REGEXP_SUBSTR");
    RegexMatch m;
    ASSERT_TRUE(re.find("AÇÃO", 0, m));
    EXPECT_EQ(re.groupCount(), 3u);
    EXPECT_EQ(m.begin[0], 1u);                 // after the one-byte 'A'
    EXPECT_EQ(m.end[0], 5u);                   // two two-byte letters
    EXPECT_EQ(m.begin[2], std::string::npos);  // the group that took no part
}

TEST(Regex, RefusedPatternsNameTheFunctionAndPattern) {
    const struct {
        const char* pattern;
        const char* matchParam;
        int code;
    } cases[] = {
        {"(a", "", 12725},     {"a)", "", 12725},    {"[a", "", 12726},
        {"(a)\\2", "", 12727}, {"[z-a]", "", 12728}, {"a", "q", 1760},
    };
    for (const auto& c : cases) {
        try {
            OraRegex re(c.pattern, c.matchParam, "REGEXP_COUNT");
            ADD_FAILURE() << c.pattern << " was accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.oraCode(), c.code) << c.pattern << ": " << e.message();
            EXPECT_NE(e.message().find("REGEXP_COUNT"), std::string::npos) << e.message();
        }
    }
}

}  // namespace
}  // namespace norva::db::sqlite
