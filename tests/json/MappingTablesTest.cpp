/*
 * Checks the eight tables that map dataset columns to JSON field names and types. kExpected spells
 * out the wanted contents, and the tests compare it with what buildMappingTables creates, then
 * check lookup by key, the named accessors and the release of memory. The tables are shared global
 * state: they exist only between buildMappingTables and releaseMappingTables, so pointers to them
 * must not be kept past the release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/MapeamentosJSON.h"

namespace norva::json {
namespace {

// One wanted mapping. The column serves twice, as the table's key and as the entry's dataset
// column; kind is the enumerator's name as kindName spells it, so a failed check prints a word and
// not a number.
struct ExpectedRow {
    std::string column, field, kind;
};

// The name only labels failures and is not compared with anything in the built table. The position
// of a row is part of the expectation, so a new mapping must be added here at the same place as in
// the build.
struct ExpectedTable {
    std::string name;
    std::vector<ExpectedRow> rows;
};

// The tables as the traceability service defines them, in build order.
const std::vector<ExpectedTable> kExpected = {
    {"MapeamentoEscalaAbate",
     {
         {"NUMERO_ORDEM_PRODUCAO", "nr_op", "tpString"},
         {"DATA_ABATE", "dt_abate", "tpDate"},
         {"CNPJ_FRIGORIFICO", "cnpj_emp_destino", "tpString"},
         {"PROPRIEDADE_RURAL", "faz_nome", "tpString"},
         {"NUMERO_CAR", "faz_num_car", "tpString"},
         {"INCRA", "faz_num_incra", "tpString"},
         {" ", "faz_num_lar_lau", "tpString"},
         {" ", "faz_num_licenca_ambiental", "tpString"},
         {" ", "faz_num_licenca_operacao", "tpString"},
         {"NIRF", "faz_num_nirf", "tpString"},
         {" ", "faz_num_sisbov", "tpString"},
         {"PROPRIEDADE_ENDERECO", "faz_endereco", "tpString"},
         {"PROPRIEDADE_CIDADE", "faz_cidade", "tpString"},
         {"PROPRIEDADE_ESTADO", "faz_estado", "tpString"},
         {"PROPRIEDADE_CEP", "faz_cep", "tpString"},
         {"ID_LOTE_ECOTRACE", "nr_lote_abate", "tpString"},
         {"SEQUENCIA", "nr_escala_abate", "tpString"},
         {"SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", "tpString"},
         {"CURRAIS", "nr_currais", "tpString"},
         {"SIGLA", "mercado", "tpString"},
         {"QUANTIDADE", "qtde", "tpInteger"},
         {"ESPECIE", "tipo_animal", "tpString"},
         {"GTAS", "gtas", "tpString"},
         {"NOME_PRODUTOR", "prod_nome_razaosocial", "tpString"},
         {"CNPJ_PROPRIEDADE", "prod_cpf_cnpj", "tpString"},
         {"INSCRICAO_PRODUTOR", "prod_num_ie", "tpString"},
         {"NUMERO_RG", "prod_rg", "tpString"},
         {"RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", "tpString"},
         {"DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", "tpDate"},
         {"ENDERECO", "prod_endereco", "tpString"},
         {"CIDADE", "prod_cidade", "tpString"},
         {"UF", "prod_estado", "tpString"},
         {"CEP", "prod_cep", "tpString"},
         {"E_MAIL", "prod_email", "tpString"},
         {" ", "dt_alteracao_escala", "tpDate"},
         {"NUMERO_MONITORAMENTO_TAC", "id_monitoramento", "tpString"},
     }},
    {"MapeamentoNotaFiscalProdutor",
     {
         {"CHAVE_ACESSO", "chave", "tpString"},
         {"NUMERO_NOTA_FISCAL_PRODUTOR", "numero", "tpString"},
         {"SERIE", "serie", "tpString"},
     }},
    {"MapeamentoCarcaca",
     {
         {"id_acabamento", "in_id_acabamento", "tpInteger"},
         {"id_conformacao", "in_id_conformacao", "tpInteger"},
         {"id_contusao", "in_flag_contusao", "tpInteger"},
         {"data_abate", "in_dt_abate", "tpDate"},
         {"id_destino_abate", "in_id_destino_abate", "tpInteger"},
         {"id_destino_mercado", "in_id_destino_mercado", "tpNumeric"},
         {"st_genero_animal", "in_st_genero_animal", "tpString"},
         {"st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", "tpString"},
         {"id_escala_abate", "in_nr_escala_abate", "tpInteger"},
         {"id_empresa_abate", "in_id_empresa_abate", "tpString"},
         {"st_forn_ie", "in_st_forn_ie", "tpString"},
         {"id_status_integracao", "in_id_status_integracao", "tpInteger"},
         {"nr_banda", "in_nr_banda", "tpInteger"},
         {"id_maturidade", "in_id_maturidade", "tpInteger"},
         {"nr_lote_abate", "in_nr_lote_abate", "tpString"},
         {"id_raca", "in_id_raca", "tpInteger"},
         {"nr_sequencial", "in_nr_sequencial", "tpInteger"},
         {"nr_sequencial_final", "in_nr_sequencial_final", "tpInteger"},
         {"st_sisbov", "in_st_sisbov", "tpString"},
         {"st_chip", "in_st_chip", "tpString"},
         {"peso", "in_peso", "tpNumeric"},
         {"in_dif", "in_dif", "tpString"},
         {"cod_barra_ind", "in_cod_barra_ind", "tpString"},
     }},
    {"MapeamentoCarcacaPesoLote",
     {
         {"DATA_ABATE", "in_dt_abate", "tpDate"},
         {"SEQUENCIA", "in_nr_sequencial", "tpInteger"},
         {"CARCACA", "in_nr_banda", "tpInteger"},
         {"PESO", "in_peso", "tpNumeric"},
         {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", "tpString"},
     }},
    {"MapeamentoCarcacaPeso",
     {
         {"DATA_ABATE", "in_dt_abate", "tpDate"},
         {"SEQUENCIA", "in_nr_sequencial", "tpInteger"},
         {"CARCACA", "in_nr_banda", "tpInteger"},
         {"PESO", "in_peso", "tpNumeric"},
     }},
    {"MapeamentoCarcacaLote",
     {
         {"DATA_ABATE", "in_dt_abate", "tpDate"},
         {"SEQUENCIA", "in_nr_sequencial", "tpInteger"},
         {"CARCACA", "in_nr_banda", "tpInteger"},
         {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", "tpString"},
     }},
    {"MapeamentoFornecedorLote",
     {
         {"data_abate", "v_dt_abate", "tpDate"},
         {"st_forn_cpf_cnpj", "v_forn_cpf_cnpj", "tpString"},
         {"st_forn_ie", "v_forn_ie", "tpString"},
         {"forn_nfs", "v_forn_nfes", "tpString"},
         {"nr_lote_abate", "v_nr_lote_abate", "tpString"},
         {"nr_sequencial", "v_nr_sequencial", "tpInteger"},
         {"nr_sequencial_final", "v_nr_sequencial_final", "tpInteger"},
         {"id_escala_abate", "v_nr_escala_abate", "tpInteger"},
     }},
    {"MapeamentoCarcacaLado",
     {
         {"dt_abate", "in_dt_abate", "tpDate"},
         {"nr_sequencial", "in_nr_sequencial", "tpInteger"},
         {"nr_lote_abate", "in_nr_lote_abate", "tpString"},
         {"nr_lado", "in_nr_lado", "tpInteger"},
     }},
};

// Turns the enumerator into the text used in kExpected. The switch has no default, which lets
// compilers warn when a new enumerator is not handled.
std::string kindName(TJSONTipoCampo kind) {
    switch (kind) {
        case TJSONTipoCampo::tpString: return "tpString";
        case TJSONTipoCampo::tpNumeric: return "tpNumeric";
        case TJSONTipoCampo::tpInteger: return "tpInteger";
        case TJSONTipoCampo::tpBoolean: return "tpBoolean";
        case TJSONTipoCampo::tpDate: return "tpDate";
        case TJSONTipoCampo::tpDateTime: return "tpDateTime";
        case TJSONTipoCampo::tpMoney: return "tpMoney";
    }
    // Reached only for a value outside the listed enumerators. No expected kind is "?", so such an
    // entry fails its comparison.
    return "?";
}

// Builds the tables before each test and releases them after it, so no test inherits tables from
// another and the lifetime test, which does not use this fixture, can start with none built.
class MappingTablesTest : public ::testing::Test {
protected:
    void SetUp() override { buildMappingTables(); }
    void TearDown() override { releaseMappingTables(); }
};

TEST_F(MappingTablesTest, EveryTableHoldsItsRowsInOrder) {
    const auto tables = allMappingTables();
    // The loop below uses one index for both lists, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(tables.size(), kExpected.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const ExpectedTable& expected = kExpected[t];
        SCOPED_TRACE(expected.name);
        // A released table is a null pointer, so this check must come before the first use of
        // tables[t].
        ASSERT_NE(tables[t], nullptr);
        // Fatal for the same reason: Entry(r) and Key(r) are called for as many rows as are
        // expected.
        ASSERT_EQ(tables[t]->Count(), expected.rows.size());
        for (std::size_t r = 0; r < expected.rows.size(); ++r) {
            // Rows are numbered from 1 in failure messages: "row 7" of the first table is its
            // first blank column, faz_num_lar_lau, at index 6.
            SCOPED_TRACE("row " + std::to_string(r + 1));
            const TDeDadosParaJSON& entry = tables[t]->Entry(r);
            // The key and the entry's own column name are read separately, and both must equal the
            // expected column; a lookup by key would otherwise return an entry that names another
            // column.
            EXPECT_EQ(tables[t]->Key(r), expected.rows[r].column);
            EXPECT_EQ(entry.NomeColunaDataSet(), expected.rows[r].column);
            EXPECT_EQ(entry.NomeColunaAPI(), expected.rows[r].field);
            EXPECT_EQ(kindName(entry.TipoDoCampoJSON()), expected.rows[r].kind);
        }
    }
}

// Ties each accessor to its place in allMappingTables, which the row test relies on when it pairs
// tables with kExpected by index.
TEST_F(MappingTablesTest, NamedAccessorsFollowBuildOrder) {
    const auto tables = allMappingTables();
    const std::vector<const MappingTable*> named = {
        MapeamentoEscalaAbate(),     MapeamentoNotaFiscalProdutor(), MapeamentoCarcaca(),
        MapeamentoCarcacaPesoLote(), MapeamentoCarcacaPeso(),        MapeamentoCarcacaLote(),
        MapeamentoFornecedorLote(),  MapeamentoCarcacaLado(),
    };
    // Compares pointers, not contents, so an accessor has to return the very object in the list;
    // an equal copy would fail. The vector is rebuilt only to give both sides the same element
    // type.
    EXPECT_EQ(std::vector<const MappingTable*>(tables.begin(), tables.end()), named);
}

TEST_F(MappingTablesTest, BlankKeyRepeatsAndColumnsMapPerTable) {
    // A single space stands as the column of five rows in this table, at positions 7, 8, 9, 11 and
    // 35. The key is therefore not unique, and the lookup must return all five in build order.
    const auto blanks = MapeamentoEscalaAbate()->EntriesFor(" ");
    std::vector<std::string> fields;
    for (const TDeDadosParaJSON* entry : blanks) fields.push_back(entry->NomeColunaAPI());
    EXPECT_EQ(fields, (std::vector<std::string>{"faz_num_lar_lau", "faz_num_licenca_ambiental",
                                                "faz_num_licenca_operacao", "faz_num_sisbov", "dt_alteracao_escala"}));

    // The sizes are asserted first because the next checks take element 0. A size of 1 also shows
    // that an ordinary column occurs once in its table.
    ASSERT_EQ(MapeamentoEscalaAbate()->EntriesFor("DATA_ABATE").size(), 1u);
    ASSERT_EQ(MapeamentoCarcacaPesoLote()->EntriesFor("DATA_ABATE").size(), 1u);
    // The same column leads to different fields, dt_abate here and in_dt_abate in the other table,
    // so a lookup has to go through the right table.
    EXPECT_EQ(MapeamentoEscalaAbate()->EntriesFor("DATA_ABATE")[0]->NomeColunaAPI(), "dt_abate");
    EXPECT_EQ(MapeamentoCarcacaPesoLote()->EntriesFor("DATA_ABATE")[0]->NomeColunaAPI(), "in_dt_abate");
    // This table has the column as "data_abate". A key that is not found gives an empty result,
    // not an error.
    EXPECT_TRUE(MapeamentoCarcaca()->EntriesFor("DATA_ABATE").empty()) << "keys are case-sensitive";
}

// Uses plain TEST because it makes the build and release calls itself, in an order the fixture
// would disturb.
TEST(MappingTablesLifetime, ReleaseFreesEveryEntryAndClearsReferences) {
    // The live count covers the whole process, so the test measures the change from this starting
    // value.
    const int before = TDeDadosParaJSON::liveCount();
    buildMappingTables();
    // The sum of the rows in kExpected: 36 + 3 + 23 + 5 + 4 + 4 + 8 + 4 = 87. Adding or removing a
    // mapping changes this number as well.
    EXPECT_EQ(TDeDadosParaJSON::liveCount() - before, 87);

    buildMappingTables();  // a second load request must not duplicate or leak
    // A second build that added to the first would give 174 live entries, and 72 rows in the table
    // checked next.
    EXPECT_EQ(TDeDadosParaJSON::liveCount() - before, 87);
    EXPECT_EQ(MapeamentoEscalaAbate()->Count(), 36u);

    releaseMappingTables();
    // Back at the starting value, so the release has freed the entries of both build calls.
    EXPECT_EQ(TDeDadosParaJSON::liveCount(), before);
    // The pointers must be cleared as well as the entries freed, so that later callers see null
    // and not a dangling address.
    for (const MappingTable* table : allMappingTables()) EXPECT_EQ(table, nullptr);

    releaseMappingTables();  // unload without a load must be harmless
    EXPECT_EQ(MapeamentoCarcacaLado(), nullptr);
}

// Pins the first, fifth and last enumerators to 0, 4 and 6. A new one inserted before tpMoney
// would shift its number and fail here.
TEST(TJSONTipoCampo, OrdinalsAreFixed) {
    EXPECT_EQ(static_cast<int>(TJSONTipoCampo::tpString), 0);
    EXPECT_EQ(static_cast<int>(TJSONTipoCampo::tpDate), 4);
    EXPECT_EQ(static_cast<int>(TJSONTipoCampo::tpMoney), 6);
}

}  // namespace
}  // namespace norva::json
