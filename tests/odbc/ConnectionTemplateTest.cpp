/*
 * Checks how expandTemplate puts the driver, server, user and password into an ODBC connection
 * string. A value must stay inside its own attribute whatever characters it holds, and a template
 * that cannot be filled must raise a DbError that helps to correct it without revealing the
 * password.
 */
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/odbc/ConnectionTemplate.h"

namespace norva::db::odbc {
namespace {

const TemplateValues kPlain{"Oracle 19 ODBC driver", "PLANTA1", "SCOTT", "tiger"};

TEST(ConnectionTemplate, DefaultTemplateFillsEveryPlaceholder) {
    EXPECT_EQ(expandTemplate(kDefaultTemplate, kPlain),
              "DRIVER={Oracle 19 ODBC driver};DBQ=PLANTA1;UID=SCOTT;PWD=tiger");
}

TEST(ConnectionTemplate, ValuesThatCouldEndTheirAttributeStayOneValue) {
    struct Case {
        const char* templ;
        TemplateValues values;
        const char* expected;
    };
    // Where the template already has braces, as in PWD={%PASSWORD%}, they are kept and no second
    // pair is added. Outer spaces also call for braces, as " spaced " shows.
    const Case cases[] = {
        // A bare value with ';' would start a new keyword: it gets braces.
        {"DBQ=%SERVER%;PWD=%PASSWORD%", {"d", "PLANTA1", "u", "x;UID=SYS"}, "DBQ=PLANTA1;PWD={x;UID=SYS}"},
        // '}' is doubled inside braces, so it cannot close them early.
        {"DBQ=%SERVER%;PWD={%PASSWORD%}", {"d", "S", "u", "a};UID=SYS;X={"}, "DBQ=S;PWD={a}};UID=SYS;X={}"},
        {"DBQ=%SERVER%;PWD=%PASSWORD%", {"d", "S", "u", "a}b"}, "DBQ=S;PWD={a}}b}"},
        {"DBQ=%SERVER%;UID=%USER%", {"d", "S", " spaced ", ""}, "DBQ=S;UID={ spaced }"},
        // Placeholders are matched without regard to case, and may repeat.
        {"DSN=%server%;SERVER=%SERVER%", {"d", "S", "u", "p"}, "DSN=S;SERVER=S"},
    };
    for (const Case& c : cases) EXPECT_EQ(expandTemplate(c.templ, c.values), c.expected) << c.templ;
}

TEST(ConnectionTemplate, WrongTemplatesNameTheSettingToFixAndNoValue) {
    // The empty driver matters only to the first case, the one template that uses %DRIVER%.
    const TemplateValues secret{"", "PLANTA1", "SCOTT", "Very$ecret"};
    struct Case {
        const char* templ;
        const char* mustSay;
    };
    const Case cases[] = {
        {"DRIVER={%DRIVER%};DBQ=%SERVER%;PWD=%PASSWORD%", "ODBC_DRIVER"},
        {"DBQ=%SERVER%;PWD=%PASWORD%", "%PASWORD%"},
        {"DBQ=%SERVER;PWD=%PASSWORD%", "ODBC_TEMPLATE"},  // '%SERVER;PWD=%' is not a placeholder
        {"UID=%USER%;PWD=%PASSWORD%", "%SERVER%"},
        {"DBQ=%SERVER%;PWD=%PASSWORD", "unclosed"},
    };
    for (const Case& c : cases) {
        try {
            expandTemplate(c.templ, secret);
            // Reached only if nothing was thrown; without it an accepted template would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << c.templ;
        } catch (const DbError& e) {
            // The error comes from the template and not from a server, so it carries no ORA code.
            EXPECT_EQ(e.oraCode(), 0);
            EXPECT_NE(std::string(e.what()).find(c.mustSay), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("Very$ecret"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace norva::db::odbc
