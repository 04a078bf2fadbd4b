// A value stored in a NUMBER(p, s) column is rounded to s decimals (halves
// away from zero) and refused with ORA-01438 when more than p - s digits stand
// before the point; the failed statement stores nothing. Session numeric
// characters ',.'; the fixture's PH is NUMBER(4,2), CODIGO NUMBER(5), ID NUMBER(10).
#include <gtest/gtest.h>

#include <string>

#include "OraTestUtil.h"
#include "StandInFixture.h"

namespace norva::db::sqlite {
namespace {

using test::oraCodeOf;
using test::StandInFixture;
using Rows = std::vector<std::vector<std::string>>;

TEST(StoredNumber, RoundedToTheColumnsScaleOrRefused) {
    StandInFixture fx;
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    auto ph = [&](int id) {
        return StandInFixture::rows(*session,
                                    "SELECT TO_CHAR(PH) FROM NORVA_PEC.ABERTURA WHERE ID = " + std::to_string(id));
    };
    session->execute("INSERT INTO NORVA_PEC.ABERTURA (ID, CODIGO_CAMARA, PH) VALUES (20, 1, 5.678)", {});
    EXPECT_EQ(ph(20), (Rows{{"5,68"}}));
    session->execute("UPDATE NORVA_PEC.ABERTURA SET PH = '6,125' WHERE ID = 20", {});
    EXPECT_EQ(ph(20), (Rows{{"6,13"}}));
    session->execute("UPDATE NORVA_PEC.ABERTURA SET PH = -0.004 WHERE ID = 20", {});
    EXPECT_EQ(ph(20), (Rows{{"0"}}));
    session->execute("INSERT INTO NORVA_PEC.ABERTURA (ID, CODIGO_CAMARA, PH) VALUES (30.5, 1, NULL)", {});
    EXPECT_EQ(StandInFixture::rows(*session, "SELECT COUNT(*) FROM NORVA_PEC.ABERTURA WHERE ID = 31"), (Rows{{"1"}}));

    const char* refused[] = {
        "INSERT INTO NORVA_PEC.ABERTURA (ID, CODIGO_CAMARA, PH) VALUES (21, 1, 123.4)",
        "INSERT INTO NORVA_PEC.ABERTURA (ID, CODIGO_CAMARA, PH) VALUES (21, 1, 99.999)",  // rounds to 100,00
        "UPDATE NORVA_PEC.ABERTURA SET PH = -100 WHERE ID = 20",
        "INSERT INTO NORVA_PEC.CAMARA (CODIGO, DESCRICAO) VALUES (123456, 'x')",
    };
    for (const char* sql : refused) EXPECT_EQ(oraCodeOf([&] { session->execute(sql, {}); }), 1438) << sql;
    EXPECT_EQ(ph(21), Rows{});
    EXPECT_EQ(ph(20), (Rows{{"0"}}));
}

}  // namespace
}  // namespace norva::db::sqlite
