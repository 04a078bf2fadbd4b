#include <gtest/gtest.h>

#include "db/SqlQuote.h"

namespace norva::db {
namespace {

// What a user types (a date, a search word, a column picked from a list)
// must stay one literal or one name, whatever quotes it holds.
TEST(SqlQuote, LiteralsAndNamesCannotBeEndedByWhatTheyHold) {
    const struct {
        const char* text;
        const char* literal;
        const char* identifier;
    } cases[] = {
        {"14/12/2026", "'14/12/2026'", "\"14/12/2026\""},
        {"a'; DELETE NORVA.CLAUSULA_IN; --", "'a''; DELETE NORVA.CLAUSULA_IN; --'",
         "\"a'; DELETE NORVA.CLAUSULA_IN; --\""},
        {"DESCRI\"CAO", "'DESCRI\"CAO'", "\"DESCRI\"\"CAO\""},
        {"''", "''''''", "\"''\""},
        {"", "''", "\"\""},
        {"ação", "'ação'", "\"ação\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoteLiteral(c.text), c.literal) << c.text;
        EXPECT_EQ(quoteIdentifier(c.text), c.identifier) << c.text;
    }
}

}  // namespace
}  // namespace norva::db
