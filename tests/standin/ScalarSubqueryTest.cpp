// A scalar subquery gives NULL for no row and its value for one; a second row
// is Oracle's ORA-01427, never the first row taken quietly.
#include <gtest/gtest.h>

#include <string>

#include "StandInFixture.h"
#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

using test::StandInFixture;

TEST(ScalarSubquery, OneRowAtMost) {
    StandInFixture fx;  // chambers 1 'Câmara fria 1' and 5 'Maturação'; openings of 1, 1 and 5
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const struct {
        const char* sql;
        const char* expected;  // the one value as text, or "ORA-nnnnn"
    } cases[] = {
        {"SELECT (SELECT CODIGO FROM NORVA_PEC.CAMARA WHERE CODIGO = 5) FROM DUAL", "5"},
        {"SELECT (SELECT DESCRICAO FROM NORVA_PEC.CAMARA WHERE CODIGO = 1) FROM DUAL", "Câmara fria 1"},
        {"SELECT NVL((SELECT CODIGO FROM NORVA_PEC.CAMARA WHERE CODIGO = 9), -1) FROM DUAL", "-1"},
        {"SELECT (SELECT CODIGO FROM NORVA_PEC.CAMARA) FROM DUAL", "ORA-01427"},
        {"SELECT COUNT(*) FROM NORVA_PEC.CAMARA WHERE CODIGO = (SELECT CODIGO_CAMARA FROM NORVA_PEC.ABERTURA)",
         "ORA-01427"},
        // Correlated: each opening finds its one chamber.
        {"SELECT COUNT(*) FROM NORVA_PEC.ABERTURA A WHERE (SELECT C.DESCRICAO FROM NORVA_PEC.CAMARA C "
         "WHERE C.CODIGO = A.CODIGO_CAMARA) = 'Câmara fria 1'",
         "2"},
        // Correlated, and two openings of chamber 1 answer for it.
        {"SELECT COUNT(*) FROM NORVA_PEC.CAMARA C WHERE (SELECT A.ID FROM NORVA_PEC.ABERTURA A "
         "WHERE A.CODIGO_CAMARA = C.CODIGO) > 0",
         "ORA-01427"},
    };
    for (const auto& c : cases) {
        std::string got;
        try {
            const auto rows = StandInFixture::rows(*session, c.sql);
            got = rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<not one value>";
        } catch (const DbError& e) {
            got = std::string(e.what()).substr(0, 9);
        }
        EXPECT_EQ(got, c.expected) << c.sql;
    }
}

}  // namespace
}  // namespace norva::db::sqlite
