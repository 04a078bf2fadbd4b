// Translated statements give Oracle's answers when SQLite runs them.
#include <gtest/gtest.h>

#include "TestDb.h"

namespace norva::db::sqlite::testing {
namespace {

using Rows = std::vector<TestDb::Row>;

// Two lines of two companies; only company 1 has a parameters row, whose
// issue-date flag is 0.
class OuterJoinFixture : public ::testing::Test {
protected:
    // Both companies have a row in EMPRESA, so a missing SIF in a result can only come from the
    // missing parameters row of company 2.
    void SetUp() override {
        db.exec(R"(INSERT INTO "NORVA_PCP.LINHA_PRODUCAO" (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO)
                   VALUES (10, 1, 'Linha A'), (20, 2, 'Linha B'))");
        db.exec(
            R"(INSERT INTO "NORVA_PEC.PARAMETROS" (CODIGO_EMPRESA, DATA_EMISSAO_RELATORIO, UTILIZA_DESCLASSIFICACAO_BANDA)
                   VALUES (1, 0, 1))");
        db.exec(R"(INSERT INTO "NORVA_FIS.EMPRESA" (CODIGO_EMPRESA, SIF) VALUES (1, '100'), (2, '200'))");
    }
    TestDb db;
};

TEST_F(OuterJoinFixture, MissingPartnerRowsGiveNulls) {
    // A WHERE clause and the rows it must give, each with the line's id and its company's
    // issue-date flag.
    struct Case {
        const char* where;
        Rows expected;
    };
    // The flag of company 1 is 0, so a comparison with 1 matches no parameters row. Inside the
    // join this empties the partner and keeps both lines; after the join it removes them.
    const Case cases[] = {
        // The optional side may stand left or right of the operator.
        {"p.codigo_empresa (+) = l.codigo_empresa", {{"10", "0"}, {"20", "<null>"}}},
        {"l.codigo_empresa = p.codigo_empresa(+)", {{"10", "0"}, {"20", "<null>"}}},
        // A constant compared with a (+) column belongs to the join: no
        // partner matches, the line stays with nulls.
        {"p.codigo_empresa (+) = l.codigo_empresa and p.data_emissao_relatorio (+) = 1",
         {{"10", "<null>"}, {"20", "<null>"}}},
        // Without (+) the same constant filters after the join.
        {"p.codigo_empresa (+) = l.codigo_empresa and p.data_emissao_relatorio = 1", {}},
        // Plain join for comparison.
        {"p.codigo_empresa = l.codigo_empresa", {{"10", "0"}}},
    };
    for (const Case& c : cases) {
        // The tables stand in a comma list, so the WHERE clause alone decides between inner and
        // outer join. ORDER BY 1 fixes the row order that the comparison relies on.
        std::string sql = std::string(
                              "select l.id_linha_producao, p.data_emissao_relatorio "
                              "from norva_pcp.linha_producao l, norva_pec.parametros p where ") +
                          c.where + " order by 1";
        EXPECT_EQ(db.run(sql), c.expected) << c.where;
    }
}

TEST_F(OuterJoinFixture, AnsiJoinsMeanTheSame) {
    const std::string select = "select l.id_linha_producao, p.data_emissao_relatorio from norva_pcp.linha_producao l ";
    EXPECT_EQ(
        db.run(select + "left outer join norva_pec.parametros p on p.codigo_empresa = l.codigo_empresa order by 1"),
        (Rows{{"10", "0"}, {"20", "<null>"}}));
    // A further condition in ON decides which partners match, as a constant compared with a (+)
    // column does. It does not drop lines.
    EXPECT_EQ(db.run(select + "left join norva_pec.parametros p on p.codigo_empresa = l.codigo_empresa "
                              "and p.data_emissao_relatorio = 1 order by 1"),
              (Rows{{"10", "<null>"}, {"20", "<null>"}}));
    EXPECT_EQ(db.run(select + "join norva_pec.parametros p on p.codigo_empresa = l.codigo_empresa order by 1"),
              (Rows{{"10", "0"}}));
}

TEST_F(OuterJoinFixture, OptionalTableJoinedThroughAnotherOptionalTable) {
    // e is joined to p, which is itself optional: e must come after p.
    Rows rows = db.run(
        "select l.id_linha_producao, e.sif from norva_fis.empresa e, norva_pcp.linha_producao l, "
        "norva_pec.parametros p where p.codigo_empresa (+) = l.codigo_empresa "
        "and e.codigo_empresa (+) = p.codigo_empresa order by 1");
    EXPECT_EQ(rows, (Rows{{"10", "100"}, {"20", "<null>"}}));
}

TEST(Semantics, ScalarFunctionsFollowOracle) {
    TestDb db;
    // The three rows cover a flag that is null, 1 and 0, and an observation that is null, short
    // and 43 characters long. The long one is 40 digits and then XYZ, so a cut at 40 characters
    // shows exactly.
    db.exec(R"(INSERT INTO "NORVA_PEC.PARAMETROS" (CODIGO_EMPRESA, DATA_EMISSAO_RELATORIO, OBSERVACAO_CHECAGEM_PH)
               VALUES (1, NULL, NULL), (2, 1, 'obs'), (3, 0, '0123456789012345678901234567890123456789XYZ'))");
    struct Case {
        const char* expression;
        // One expected value for each company, in the order of the company codes; "<null>" stands
        // for a NULL result.
        std::vector<std::string> byCompany;  // companies 1, 2, 3
    };
    // Several of these differ from plain SQLite. Its substr from position 0 for 40 would return 39
    // characters, its 1 / 2 on integers is 0, and its || gives NULL as soon as one side is NULL.
    // DECODE without a default gives NULL when nothing matches, and a simple CASE, unlike DECODE,
    // never matches a NULL, so company 1 gets 'outro'.
    const Case cases[] = {
        // DECODE matches NULL with NULL and takes the first match.
        {"decode(p.data_emissao_relatorio, null, 'nulo', 1, 'um', 'outro')", {"nulo", "um", "outro"}},
        {"decode(p.data_emissao_relatorio, 1, 'um')", {"<null>", "um", "<null>"}},
        {"nvl(p.observacao_checagem_ph, '-')", {"-", "obs", "0123456789012345678901234567890123456789XYZ"}},
        {"nvl(p.data_emissao_relatorio, 9)", {"9", "1", "0"}},
        // || counts NULL as empty; an all-empty result is NULL.
        {"'<' || p.observacao_checagem_ph || '>'", {"<>", "<obs>", "<0123456789012345678901234567890123456789XYZ>"}},
        {"p.observacao_checagem_ph || null", {"<null>", "obs", "0123456789012345678901234567890123456789XYZ"}},
        // SUBSTR counts position 0 as 1.
        {"substr(p.observacao_checagem_ph, 0, 40)", {"<null>", "obs", "0123456789012345678901234567890123456789"}},
        {"p.codigo_empresa || '-' || p.data_emissao_relatorio", {"1-", "2-1", "3-0"}},
        // Division never truncates.
        {"p.codigo_empresa / 2", {"0.5", "1", "1.5"}},
        {"case when p.data_emissao_relatorio = 1 then 'sim' when p.data_emissao_relatorio is null then 'nulo' else "
         "'nao' end",
         {"nulo", "sim", "nao"}},
        {"case p.data_emissao_relatorio when 0 then 'zero' else 'outro' end", {"outro", "outro", "zero"}},
    };
    for (const Case& c : cases) {
        std::string sql =
            std::string("select ") + c.expression + " from norva_pec.parametros p order by p.codigo_empresa";
        Rows rows = db.run(sql);
        // The size is asserted first, because the loop below reads three rows by index. The
        // ordering by company code makes row k the answer for company k + 1.
        ASSERT_EQ(rows.size(), 3u) << c.expression;
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(rows[k][0], c.byCompany[k]) << c.expression;
    }
}

TEST(Semantics, EmptyStringIsNull) {
    TestDb db;
    db.exec(R"(INSERT INTO "NORVA.CLAUSULA_IN" (CHAVE, CARACTER) VALUES (1, 'A'), (1, NULL))");
    EXPECT_EQ(db.run("select count(*) from dual where '' is null"), (Rows{{"1"}}));
    // Comparing with an empty text is comparing with NULL, which is never true, so not even the
    // row whose CARACTER is NULL is counted.
    EXPECT_EQ(db.run("select count(*) from norva.clausula_in where caracter = ''"), (Rows{{"0"}}));
    // This insert goes through run, as the module's own statements do, because the translation has
    // to turn the empty text into NULL on the way in. The next query finds the row by IS NULL.
    db.run("insert into norva.clausula_in (chave, caracter) values (2, '')");
    EXPECT_EQ(db.run("select count(*) from norva.clausula_in where chave = 2 and caracter is null"), (Rows{{"1"}}));
}

TEST(Semantics, NullsSortLastAscendingAndFirstDescending) {
    TestDb db;
    db.exec(R"(INSERT INTO "NORVA.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (1, 2), (1, NULL), (1, 1))");
    // Oracle sorts NULL as if it were greater than any value, while SQLite takes it as the
    // smallest. Without an explicit placement both default orders would come out the wrong way
    // round.
    EXPECT_EQ(db.run("select numero from norva.clausula_in order by numero"), (Rows{{"1"}, {"2"}, {"<null>"}}));
    EXPECT_EQ(db.run("select numero from norva.clausula_in order by numero desc"), (Rows{{"<null>"}, {"2"}, {"1"}}));
    // A placement written in the statement wins over the default of its direction.
    EXPECT_EQ(db.run("select numero from norva.clausula_in order by numero desc nulls last"),
              (Rows{{"2"}, {"1"}, {"<null>"}}));
}

TEST(Semantics, AnalyticCountCountsPeerRowsTogether) {
    TestDb db;
    db.exec(R"(INSERT INTO "NORVA.CLAUSULA_IN" (CHAVE, NUMERO, CARACTER)
               VALUES (1, 1, 'A'), (1, 1, 'B'), (1, 2, 'C'), (2, 5, 'D'))");
    // Oracle's default window runs to the last peer of the current row.
    Rows rows = db.run(
        "select chave, numero, count(*) over (partition by chave order by numero) c, "
        "count(*) over () total from norva.clausula_in order by chave, numero, caracter");
    // In partition 1 the two rows with number 1 are peers and both count 2; the row with number 2
    // then counts 3. Partition 2 starts again at 1, and the empty OVER () counts all four rows.
    // CARACTER in the final ORDER BY settles the order of the peers.
    EXPECT_EQ(rows, (Rows{{"1", "1", "2", "4"}, {"1", "1", "2", "4"}, {"1", "2", "3", "4"}, {"2", "5", "1", "4"}}));
}

TEST(Semantics, ImplicitConversionsCompareAsOracleDoes) {
    TestDb db;
    // The date cases depend on this format: '05/03/2026' must be read as 5 March, day number
    // 46086. With the month first it would be 3 May and match neither row.
    db.session().dateFormat = "DD/MM/YYYY";
    db.exec(R"(INSERT INTO "NORVA.CLAUSULA_IN" (CHAVE, NUMERO, CARACTER, DATA)
               VALUES (1, 10, '007', 46086), (1, 9, '10', 46087))");
    struct Case {
        const char* where;
        Rows expected;
    };
    // The first case needs '007' to equal 7, which holds for numbers and not for text. Each result
    // lists NUMERO, so 10 means the first row and 9 the second.
    const Case cases[] = {
        {"caracter = 7", {{"10"}}},  // text against number: as numbers
        {"numero > '9'", {{"10"}}},  // not as text ('10' < '9')
        {"numero in ('10', 11)", {{"10"}}},
        {"data = '05/03/2026'", {{"10"}}},  // text against a date: the session's format
        {"data between '05/03/2026' and '06/03/2026'", {{"10"}, {"9"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            db.run(std::string("select numero from norva.clausula_in where ") + c.where + " order by numero desc"),
            c.expected)
            << c.where;
    }
}

TEST(Semantics, SetOperators) {
    TestDb db;
    db.exec(R"(INSERT INTO "NORVA.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (1, 1), (1, 2), (2, 2), (2, 3))");
    // Key 1 holds the numbers 1 and 2, key 2 holds 2 and 3, so the shared 2 tells the operators
    // apart. The trailing ORDER BY sorts the combined result, not just the second query.
    auto run = [&](const char* op) {
        return db.run(std::string("select numero from norva.clausula_in where chave = 1 ") + op +
                      " select numero from norva.clausula_in where chave = 2 order by 1");
    };
    EXPECT_EQ(run("union"), (Rows{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(run("union all"), (Rows{{"1"}, {"2"}, {"2"}, {"3"}}));
    // MINUS is Oracle's word; SQLite knows the operator as EXCEPT.
    EXPECT_EQ(run("minus"), (Rows{{"1"}}));
    EXPECT_EQ(run("intersect"), (Rows{{"2"}}));
}

TEST(Semantics, DeleteWithoutFromAndBindsByName) {
    TestDb db;
    db.exec(R"(INSERT INTO "NORVA.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (4, 1), (4, 2), (5, 3))");
    // Oracle lets DELETE stand without FROM, which SQLite does not accept. The parameter is
    // written :Chave and bound as CHAVE, so names have to meet in capitals.
    db.run("DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave", {{"CHAVE", "4"}});
    EXPECT_EQ(db.run("select chave, numero from norva.clausula_in"), (Rows{{"5", "3"}}));
    // One name used twice, in any case, is one parameter.
    Translation t = translate("select 1 from dual where :a = 1 or :A = 2 or :b = 3", db.catalog());
    // Three markers give two names, in capitals and in the order they first appear. The index 0
    // picks the first SQLite statement of the translation, as each has a parameter list of its
    // own.
    EXPECT_EQ(t.paramNames.at(0), (std::vector<std::string>{"A", "B"}));
}

TEST(Semantics, KeyedListInsertsFromTheModule) {
    TestDb db;
    db.run("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )",
           {{"CHAVE", "2"}, {"DADOS", "25"}});
    // The value 'A1' is bound with its quotes and stored without them, while 2 and 1 are bound
    // bare and stored as numbers.
    db.run("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)\nVALUES ( :CHAVE , :HABILITACAO, :QTDE )",
           {{"CHAVE", "6"}, {"HABILITACAO", "'A1'"}, {"QTDE", "1"}});
    // SQLite does not allow a table alias before the column being set, so the c. on the left of
    // the assignment has to go in translation. The 25 inserted above becomes 26.
    db.run("update norva.clausula_in c set c.numero = c.numero + 1 where c.chave = 2");
    EXPECT_EQ(db.run("select chave, numero, caracter, data from norva.clausula_in order by chave"),
              (Rows{{"2", "26", "<null>", "<null>"}, {"6", "1", "A1", "<null>"}}));
}

TEST(Semantics, DualHasOneRowAndItsDummyColumn) {
    TestDb db;
    EXPECT_EQ(db.run("select dummy, 1 + 1 from dual"), (Rows{{"X", "2"}}));
    // Through * too: DUAL stays in the FROM list its DUMMY is read from.
    EXPECT_EQ(db.run("select * from dual"), (Rows{{"X"}}));
    EXPECT_EQ(db.run("select 8, 5550 from dual union select 8, 5551 from dual"), (Rows{{"8", "5550"}, {"8", "5551"}}));
}

// The search dialogs wrap a caller's ordered statement and filter it; the
// caller's order must survive the wrapping.
TEST(Semantics, WrappedStatementKeepsItsOwnOrder) {
    TestDb db;
    // Each row is there for one condition: 'RUS' is inactive, 'MI' is shut out by the keyed list,
    // and 'UE' and 'CHN' remain. Their priorities, 3 and 1, run against their ids, so a lost ORDER
    // BY is likely to show.
    db.exec(
        R"(INSERT INTO "NORVA_PEC.DESTINO_ABATE" (ID_DESTINO_ABATE, SIGLA, DESCRICAO, TIPO_DESTINO, ATIVO, PRIORIDADE)
               VALUES (1, 'UE', 'Europa', 'P', 1, 3), (2, 'CHN', 'China', 'P', 1, 1), (3, 'RUS', 'Russia', 'P', 0, 2),
                      (4, 'MI', 'Mercado interno', 'P', 1, 2))");
    db.exec(R"(INSERT INTO "NORVA.CLAUSULA_IN" (CHAVE, CARACTER) VALUES (3, 'MI'))");
    // The caller sorts by PRIORIDADE, which it does not select, so the wrapping statement has no
    // column from which it could restore the order itself.
    std::string caller =
        "select 0 SEL       ,d.sigla \"Destino\"       ,d.descricao \"Descrição\"       , d.ativo     from "
        "norva_pec.destino_abate d  where d.tipo_destino = 'P'    and not exists (select 1 from norva.clausula_in c "
        "where c.chave = 3 and c.caracter = d.sigla)  order by prioridade ";
    // The comments stand in the middle of the statement and must be skipped. The quoted name
    // "Descrição" has to keep its case and accents to match the caller's alias.
    std::string wrapped = "SELECT T.*  FROM (\n" + caller +
                          "\n) T \n/* Clausula WHERE */\nWHERE Upper(\"Descrição\") LIKE '%A%' \n/* Clausula ORDER BY "
                          "*/\n AND ATIVO = 1 ";
    EXPECT_EQ(db.run(wrapped), (Rows{{"0", "CHN", "China", "1"}, {"0", "UE", "Europa", "1"}}));
    // Case matters to LIKE, as in Oracle.
    EXPECT_TRUE(db.run("select 1 from dual where 'China' like '%CHINA%'").empty());
}

// Lookup dialogs hide a ROWID column their caller selects and still return it.
TEST(Semantics, RowidNamesTheRow) {
    TestDb db;
    db.exec(R"(INSERT INTO "NORVA.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (1, 10), (1, 20))");
    Rows rows = db.run("SELECT * FROM (select c.rowid, numero from norva.clausula_in c) order by numero");
    ASSERT_EQ(rows.size(), 2u);
    // Ordered by NUMERO, rows[1] is the row with 20. Its ROWID was read through a subquery's *,
    // and given back as quoted text it must find that same row in the table.
    EXPECT_EQ(db.run("select numero from norva.clausula_in where rowid = '" + rows[1][0] + "'"), (Rows{{"20"}}));
    Translation t = translate("select rowid, numero from norva.clausula_in", db.catalog());
    EXPECT_EQ(t.columns.at(0).name, "ROWID");
}

}  // namespace
}  // namespace norva::db::sqlite::testing
