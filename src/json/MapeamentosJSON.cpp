#include "json/MapeamentosJSON.h"

#include <initializer_list>
#include <memory>

namespace norva::json {

namespace {

struct Row {
    const char* column;
    const char* field;
    TJSONTipoCampo kind;
};

constexpr auto S = TJSONTipoCampo::tpString;
constexpr auto N = TJSONTipoCampo::tpNumeric;
constexpr auto I = TJSONTipoCampo::tpInteger;
constexpr auto D = TJSONTipoCampo::tpDate;
// The dataset has no column for this field.
constexpr const char* kNoColumn = " ";

const std::initializer_list<Row> kEscalaAbate = {
    {"NUMERO_ORDEM_PRODUCAO", "nr_op", S},
    {"DATA_ABATE", "dt_abate", D},
    {"CNPJ_FRIGORIFICO", "cnpj_emp_destino", S},
    {"PROPRIEDADE_RURAL", "faz_nome", S},
    {"NUMERO_CAR", "faz_num_car", S},
    {"INCRA", "faz_num_incra", S},
    {kNoColumn, "faz_num_lar_lau", S},
    {kNoColumn, "faz_num_licenca_ambiental", S},
    {kNoColumn, "faz_num_licenca_operacao", S},
    {"NIRF", "faz_num_nirf", S},
    {kNoColumn, "faz_num_sisbov", S},
    {"PROPRIEDADE_ENDERECO", "faz_endereco", S},
    {"PROPRIEDADE_CIDADE", "faz_cidade", S},
    {"PROPRIEDADE_ESTADO", "faz_estado", S},
    {"PROPRIEDADE_CEP", "faz_cep", S},
    {"ID_LOTE_ECOTRACE", "nr_lote_abate", S},
    {"SEQUENCIA", "nr_escala_abate", S},
    {"SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", S},
    {"CURRAIS", "nr_currais", S},
    {"SIGLA", "mercado", S},
    {"QUANTIDADE", "qtde", I},
    {"ESPECIE", "tipo_animal", S},
    {"GTAS", "gtas", S},
    {"NOME_PRODUTOR", "prod_nome_razaosocial", S},
    {"CNPJ_PROPRIEDADE", "prod_cpf_cnpj", S},
    {"INSCRICAO_PRODUTOR", "prod_num_ie", S},
    {"NUMERO_RG", "prod_rg", S},
    {"RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", S},
    {"DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", D},
    {"ENDERECO", "prod_endereco", S},
    {"CIDADE", "prod_cidade", S},
    {"UF", "prod_estado", S},
    {"CEP", "prod_cep", S},
    {"E_MAIL", "prod_email", S},
    {kNoColumn, "dt_alteracao_escala", D},
    {"NUMERO_MONITORAMENTO_TAC", "id_monitoramento", S},
};

const std::initializer_list<Row> kNotaFiscalProdutor = {
    {"CHAVE_ACESSO", "chave", S},
    {"NUMERO_NOTA_FISCAL_PRODUTOR", "numero", S},
    {"SERIE", "serie", S},
};

const std::initializer_list<Row> kCarcaca = {
    {"id_acabamento", "in_id_acabamento", I},
    {"id_conformacao", "in_id_conformacao", I},
    {"id_contusao", "in_flag_contusao", I},
    {"data_abate", "in_dt_abate", D},
    {"id_destino_abate", "in_id_destino_abate", I},
    {"id_destino_mercado", "in_id_destino_mercado", N},
    {"st_genero_animal", "in_st_genero_animal", S},
    {"st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", S},
    {"id_escala_abate", "in_nr_escala_abate", I},
    {"id_empresa_abate", "in_id_empresa_abate", S},
    {"st_forn_ie", "in_st_forn_ie", S},
    {"id_status_integracao", "in_id_status_integracao", I},
    {"nr_banda", "in_nr_banda", I},
    {"id_maturidade", "in_id_maturidade", I},
    {"nr_lote_abate", "in_nr_lote_abate", S},
    {"id_raca", "in_id_raca", I},
    {"nr_sequencial", "in_nr_sequencial", I},
    {"nr_sequencial_final", "in_nr_sequencial_final", I},
    {"st_sisbov", "in_st_sisbov", S},
    {"st_chip", "in_st_chip", S},
    {"peso", "in_peso", N},
    {"in_dif", "in_dif", S},
    {"cod_barra_ind", "in_cod_barra_ind", S},
};

const std::initializer_list<Row> kCarcacaPesoLote = {
    {"DATA_ABATE", "in_dt_abate", D}, {"SEQUENCIA", "in_nr_sequencial", I},        {"CARCACA", "in_nr_banda", I},
    {"PESO", "in_peso", N},           {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", S},
};

const std::initializer_list<Row> kCarcacaPeso = {
    {"DATA_ABATE", "in_dt_abate", D},
    {"SEQUENCIA", "in_nr_sequencial", I},
    {"CARCACA", "in_nr_banda", I},
    {"PESO", "in_peso", N},
};

const std::initializer_list<Row> kCarcacaLote = {
    {"DATA_ABATE", "in_dt_abate", D},
    {"SEQUENCIA", "in_nr_sequencial", I},
    {"CARCACA", "in_nr_banda", I},
    {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", S},
};

const std::initializer_list<Row> kFornecedorLote = {
    {"data_abate", "v_dt_abate", D},
    {"st_forn_cpf_cnpj", "v_forn_cpf_cnpj", S},
    {"st_forn_ie", "v_forn_ie", S},
    {"forn_nfs", "v_forn_nfes", S},
    {"nr_lote_abate", "v_nr_lote_abate", S},
    {"nr_sequencial", "v_nr_sequencial", I},
    {"nr_sequencial_final", "v_nr_sequencial_final", I},
    {"id_escala_abate", "v_nr_escala_abate", I},
};

const std::initializer_list<Row> kCarcacaLado = {
    {"dt_abate", "in_dt_abate", D},
    {"nr_sequencial", "in_nr_sequencial", I},
    {"nr_lote_abate", "in_nr_lote_abate", S},
    {"nr_lado", "in_nr_lado", I},
};

// Build order; the slot index is the table's place in allMappingTables().
const std::initializer_list<Row>* const kRowsInBuildOrder[] = {
    &kEscalaAbate, &kNotaFiscalProdutor, &kCarcaca,        &kCarcacaPesoLote,
    &kCarcacaPeso, &kCarcacaLote,        &kFornecedorLote, &kCarcacaLado,
};

std::array<MappingTable*, 8> tables{};

MappingTable* buildTable(const std::initializer_list<Row>& rows) {
    auto table = std::make_unique<MappingTable>();
    for (const Row& row : rows)
        table->Add(row.column, std::make_unique<TDeDadosParaJSON>(row.column, row.field, row.kind));
    return table.release();
}

}  // namespace

const MappingTable* MapeamentoEscalaAbate() { return tables[0]; }
const MappingTable* MapeamentoNotaFiscalProdutor() { return tables[1]; }
const MappingTable* MapeamentoCarcaca() { return tables[2]; }
const MappingTable* MapeamentoCarcacaPesoLote() { return tables[3]; }
const MappingTable* MapeamentoCarcacaPeso() { return tables[4]; }
const MappingTable* MapeamentoCarcacaLote() { return tables[5]; }
const MappingTable* MapeamentoFornecedorLote() { return tables[6]; }
const MappingTable* MapeamentoCarcacaLado() { return tables[7]; }

std::array<const MappingTable*, 8> allMappingTables() {
    std::array<const MappingTable*, 8> all{};
    for (std::size_t i = 0; i < tables.size(); ++i) all[i] = tables[i];
    return all;
}

void buildMappingTables() {
    if (tables[0]) return;
    try {
        for (std::size_t i = 0; i < tables.size(); ++i) tables[i] = buildTable(*kRowsInBuildOrder[i]);
    } catch (...) {
        // Out of memory half way: leave nothing half built behind.
        releaseMappingTables();
        throw;
    }
}

void releaseMappingTables() {
    for (MappingTable*& table : tables) {
        delete table;
        table = nullptr;
    }
}

}  // namespace norva::json
