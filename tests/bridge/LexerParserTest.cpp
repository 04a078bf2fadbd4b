// Tokens, result column names and types, and the statement forms.
#include <gtest/gtest.h>

#include "TestCatalog.h"
#include "db/sqlite/bridge/lexing/Lexer.h"

namespace norva::db::sqlite::testing {
namespace {

using bridge::TokenKind;

std::string describeTokens(const std::string& sql) {
    std::string out;
    for (const auto& t : bridge::tokenize(sql)) {
        if (t.kind == TokenKind::End) break;
        const char* kind = t.kind == TokenKind::Identifier  ? (t.quoted ? "Q" : "I")
                           : t.kind == TokenKind::String    ? "S"
                           : t.kind == TokenKind::Number    ? "N"
                           : t.kind == TokenKind::Bind      ? "B"
                           : t.kind == TokenKind::OuterJoin ? "J"
                                                            : "Y";
        out += std::string(out.empty() ? "" : " ") + kind + ":" + t.text;
    }
    return out;
}

TEST(Lexer, Tokens) {
    struct Case {
        const char* sql;
        const char* tokens;
    };
    const Case cases[] = {
        {"select Abc, \"Abc\" from t", "I:SELECT I:ABC Y:, Q:Abc I:FROM I:T"},
        {"'it''s' ''", "S:it's S:"},
        {"a -- note\n/* block */ b /* open to the end", "I:A I:B"},
        {":Chave = :chave", "B:CHAVE Y:= B:CHAVE"},
        {"x(+) = y ( + )", "I:X J:(+) Y:= I:Y J:(+)"},
        {"f(+1)", "I:F Y:( Y:+ N:1 Y:)"},
        {"1.5 .5 1e3 10.", "N:1.5 N:.5 N:1e3 N:10."},
        {"a||b<>c!=d<=e", "I:A Y:|| I:B Y:<> I:C Y:!= I:D Y:<= I:E"},
        {"t.c$#_1", "I:T Y:. I:C$#_1"},
    };
    for (const Case& c : cases) EXPECT_EQ(describeTokens(c.sql), c.tokens) << c.sql;
}

TEST(Parser, ResultColumnsAreNamedAsOracleNamesThem) {
    TestCatalog catalog;
    Translation t = translate(
        "select l.descricao descricao, l.ativa \"Ativa\", l.ativa as x, l.codigo_empresa, "
        "count(*) over (), max(l.ativa) over(partition by l.descricao order by l.descricao), "
        "'abc' || l.descricao, 1 + 1, :p from norva_pcp.linha_producao l",
        catalog);
    std::vector<std::string> names;
    for (const auto& c : t.columns) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"DESCRICAO", "Ativa", "X", "CODIGO_EMPRESA", "COUNT(*)OVER()",
                                               "MAX(L.ATIVA)OVER(PARTITIONBYL.DESCRICAOORDERBYL.DESCRICAO)",
                                               "'ABC'||L.DESCRICAO", "1+1", ":P"}));
}

TEST(Parser, ResultColumnsCarryOracleTypes) {
    TestCatalog catalog;
    Translation t = translate(
        "select i.banda, i.valor_ph, d.descricao, h.data_abate, e.logotipo, count(*), sum(i.valor_ph), "
        "substr(d.descricao, 1, 5), decode(i.banda, 1, 'A', 'B'), i.banda / 2, t.* "
        "from norva_pec.historico_abertura_camara_item i, norva_pec.destino_abate d, "
        "norva_pec.historico_abertura_camara h, norva_fis.empresa e, "
        "(select 0 sel, 1.5 f from dual) t group by i.banda, i.valor_ph, d.descricao, h.data_abate, e.logotipo, t.sel, "
        "t.f",
        catalog);
    struct Expected {
        DataType type;
        int precision, scale, size;
    };
    const Expected expected[] = {
        {DataType::BCD, 1, 0, 0},      {DataType::FmtBCD, 4, 2, 0},     {DataType::AnsiString, 0, 0, 60},
        {DataType::DateTime, 0, 0, 0}, {DataType::Blob, 0, 0, 0},       {DataType::FmtBCD, 38, 0, 0},
        {DataType::FmtBCD, 38, 10, 0}, {DataType::AnsiString, 0, 0, 5}, {DataType::AnsiString, 0, 0, 1},
        {DataType::FmtBCD, 38, 10, 0}, {DataType::FmtBCD, 38, 0, 0},    {DataType::FmtBCD, 38, 10, 0},
    };
    ASSERT_EQ(t.columns.size(), std::size(expected));
    for (size_t k = 0; k < t.columns.size(); ++k) {
        EXPECT_EQ(t.columns[k].type, expected[k].type) << t.columns[k].name;
        EXPECT_EQ(t.columns[k].precision, expected[k].precision) << t.columns[k].name;
        EXPECT_EQ(t.columns[k].scale, expected[k].scale) << t.columns[k].name;
        EXPECT_EQ(t.columns[k].size, expected[k].size) << t.columns[k].name;
    }
}

TEST(Parser, AnonymousBlockGivesOneCallPerStatement) {
    TestCatalog catalog;
    Translation t = translate(
        "begin norva.set_nls_parameters; NORVA.PKG_NORVA.SET_EMPRESA(:empresa); norva.set_nls_parameters(); end;",
        catalog);
    EXPECT_EQ(t.kind, StatementKind::Block);
    EXPECT_EQ(t.sqliteSql, (std::vector<std::string>{"SELECT NORVA__SET_NLS_PARAMETERS()",
                                                     "SELECT NORVA__PKG_NORVA__SET_EMPRESA(?1)",
                                                     "SELECT NORVA__SET_NLS_PARAMETERS()"}));
    EXPECT_EQ(t.paramNames, (std::vector<std::vector<std::string>>{{}, {"EMPRESA"}, {}}));
}

TEST(Parser, SetRoleKeepsThePasswordAsWritten) {
    TestCatalog catalog;
    Translation plain = translate("set role norva_user identified by Pw_1", catalog);
    EXPECT_EQ(plain.kind, StatementKind::SetRole);
    EXPECT_EQ(plain.role, "NORVA_USER");
    EXPECT_EQ(plain.rolePassword, "Pw_1");
    EXPECT_TRUE(plain.sqliteSql.empty());
    EXPECT_EQ(translate("SET ROLE NORVA_USER IDENTIFIED BY \"p w\"", catalog).rolePassword, "p w");
}

TEST(Parser, RoutinesWithoutParenthesesAndDual) {
    TestCatalog catalog;
    Translation t = translate("SELECT SYSDATE \"Data\", USER, NORVA.PKG_NORVA.Get_Empresa FROM DUAL", catalog);
    EXPECT_EQ(t.sqliteSql.at(0),
              "SELECT ORA_SYSDATE() AS \"Data\", ORA_USER() AS \"USER\", NORVA__PKG_NORVA__GET_EMPRESA() AS "
              "\"NORVA.PKG_NORVA.GET_EMPRESA\"");
}

}  // namespace
}  // namespace norva::db::sqlite::testing
