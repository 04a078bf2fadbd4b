/*
 * Checks that the scanner reports the binds of an SQL text in order, passing over colons in
 * quotes, comments and := assignments, and that it gives the place of each one.
 */
#include <gtest/gtest.h>

#include "db/ParamScanner.h"

namespace norva::db {
namespace {

std::vector<std::string> names(const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& ref : scanParams(sql)) out.push_back(ref.name);
    return out;
}

TEST(ParamScannerTest, FindsOnlyRealBinds) {
    using V = std::vector<std::string>;
    struct Case {
        const char* sql;
        V expected;
    };
    // A doubled quote does not close a literal, and a q'[ literal ends at ]' so the quote in it's
    // is plain text. An unclosed literal or comment swallows the rest, and a colon followed by a
    // space is no bind.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B=:b_2", V{"A", "b_2"}},
        {"WHERE X = ':NOT' AND Y = :Y", V{"Y"}},
        {"WHERE X = 'it''s :NOT' || :Y", V{"Y"}},
        {"WHERE TO_CHAR(D, 'HH24:MI:SS') = :T", V{"T"}},
        {"SELECT \"A:B\" FROM T WHERE C = :C", V{"C"}},
        {"SELECT 1 -- :COMMENTED\nFROM T WHERE A = :A", V{"A"}},
        {"SELECT /* :X\n :Y */ :Z FROM DUAL", V{"Z"}},
        {"BEGIN V := :NEW_V; END;", V{"NEW_V"}},
        {"BEGIN V:=:A; END;", V{"A"}},
        {"WHERE A = :A OR B = :a OR C = :A", V{"A", "a", "A"}},  // repeats are reported
        {"WHERE A = q'[it's :NOT]' AND B = :B", V{"B"}},
        {"WHERE A = nq'{:NOT}' AND B = :B", V{"B"}},
        {"SELECT seq#, :P$1 FROM T", V{"P$1"}},
        {"WHERE A = :1 AND B = :2", V{"1", "2"}},
        {"WHERE A = ':UNCLOSED", V{}},
        {"SELECT /* :UNCLOSED", V{}},
        {"SELECT : A FROM T", V{}},
        {"", V{}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(c.sql), c.expected) << c.sql;
}

TEST(ParamScannerTest, ReportsWhereEachBindSits) {
    // The span includes the colon: :Chave starts at offset 14 with length 6. The closing
    // parenthesis shows that a name ends at the first character that cannot belong to it.
    const std::string sql = "WHERE CHAVE = :Chave AND N = :QTDE)";
    const auto refs = scanParams(sql);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(sql.substr(refs[0].offset, refs[0].length), ":Chave");
    EXPECT_EQ(sql.substr(refs[1].offset, refs[1].length), ":QTDE");
}

}  // namespace
}  // namespace norva::db
