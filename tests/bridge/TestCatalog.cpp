/*
 * Keeps one hand-written list of tables with their Oracle type text and offers it in two forms:
 * parsed column descriptions for lookups, and CREATE TABLE statements for a SQLite database. The
 * constructor fills the list, parses it into tables_ and then describes the callable routines.
 * Both forms come from declared_, so a column added there reaches the lookups and the database
 * together. Routines are only described here: whoever runs translated statements must register
 * SQLite functions under the derived names.
 */
#include "TestCatalog.h"

#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

namespace norva::db::sqlite::testing {

namespace {

// Ten digits without a scale lie in the range that columnFromDeclaredType maps to BCD; a bare
// NUMBER has precision 0 and becomes FmtBCD.
const char* const N10 = "NUMBER(10)";
const char* const N1 = "NUMBER(1)";
// Keys the host declares NOT NULL; the bridge may lean on that.
const char* const KEY = "NUMBER(10) NOT NULL";

}  // namespace

// Peels the text from the right: first the NOT NULL suffix, then the numbers in parentheses, which
// leaves the base word that picks the type. "NUMBER(4,2)" gives a = 4 and b = 2, hence precision
// 4, scale 2 and FmtBCD. An unlisted base word raises no error and leaves the type as
// CatalogColumn initialises it.
CatalogColumn columnFromDeclaredType(const std::string& name, const std::string& declared) {
    CatalogColumn c;
    c.name = name;
    const std::string notNull = " NOT NULL";
    // The length test must come first: for "DATE" the start position 4 - 9 would wrap around and
    // compare would throw. The suffix matches only in upper case with single blanks.
    c.notNull = declared.size() > notNull.size() &&
                declared.compare(declared.size() - notNull.size(), notNull.size(), notNull) == 0;
    const std::string typeText = declared.substr(0, declared.size() - (c.notNull ? notNull.size() : 0));
    auto open = typeText.find('(');
    // Without a parenthesis open is npos, and substr then takes the whole text, so "DATE" is its
    // own base word.
    std::string base = typeText.substr(0, open);
    int a = 0, b = 0;
    if (open != std::string::npos) {
        // atoi stops at the first character that is no digit, so "4,2)" reads as 4 and, after the
        // comma, "2)" reads as 2.
        a = std::atoi(typeText.c_str() + open + 1);
        auto comma = typeText.find(',', open);
        if (comma != std::string::npos) b = std::atoi(typeText.c_str() + comma + 1);
    }
    if (base == "NUMBER") {
        c.precision = a;
        c.scale = b;
        // BCD needs a declared precision of 1 to 18 and no scale: NUMBER(10) qualifies, while
        // NUMBER(4,2) and a bare NUMBER do not.
        c.type = (a > 0 && a <= 18 && b == 0) ? DataType::BCD : DataType::FmtBCD;
    } else if (base == "VARCHAR2" || base == "CHAR") {
        c.type = DataType::AnsiString;
        c.size = a;
    } else if (base == "DATE") {
        c.type = DataType::DateTime;
    } else if (base == "BLOB") {
        c.type = DataType::Blob;
    }
    return c;
}

TestCatalog::TestCatalog() {
    declared_ = {
        {"NORVA",
         "CLAUSULA_IN",
         {{"CHAVE", N10}, {"NUMERO", "NUMBER"}, {"DATA", "DATE"}, {"CARACTER", "VARCHAR2(100)"}}},
        {"NORVA_FIS",
         "EMPRESA",
         {{"CODIGO_EMPRESA", N10},
          {"SIF", "VARCHAR2(20)"},
          {"CIDADE", "VARCHAR2(60)"},
          {"UF", "CHAR(2)"},
          {"LOGOTIPO", "BLOB"}}},
        {"NORVA_PCP",
         "LINHA_PRODUCAO",
         {{"ID_LINHA_PRODUCAO", N10},
          {"CODIGO_EMPRESA", N10},
          {"DESCRICAO", "VARCHAR2(60)"},
          {"ATIVA", N1},
          {"TIPO_PROCESSO", "CHAR(1)"},
          {"SIF", "VARCHAR2(20)"},
          {"LOCAL_PRODUCAO", "VARCHAR2(60)"}}},
        {"NORVA_MAT",
         "CAMARA",
         {{"ID_CAMARA", N10},
          {"CODIGO_CAMARA", N10},
          {"NUMERO_CAMARA", "NUMBER(5)"},
          {"DESCRICAO", "VARCHAR2(60)"},
          {"ATIVO", N1},
          {"TIPO_CAMARA", "CHAR(1)"}}},
        {"NORVA_MAT", "ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", N10}, {"CODIGO_EMPRESA", N10}}},
        {"NORVA_MAT", "ENDERECO_ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", N10}, {"ID_CAMARA", N10}}},
        {"NORVA_VEN", "ENTIDADE", {{"ID_ENTIDADE", N10}, {"CODIGO_ENTIDADE", N10}, {"NOME", "VARCHAR2(100)"}}},
        {"NORVA_PEC",
         "PARAMETROS",
         {{"CODIGO_EMPRESA", N10},
          {"DATA_EMISSAO_RELATORIO", N1},
          {"OBSERVACAO_CHECAGEM_PH", "VARCHAR2(500)"},
          {"UTILIZA_DESCLASSIFICACAO_BANDA", N1}}},
        {"NORVA_PEC",
         "DESTINO_ABATE",
         {{"ID_DESTINO_ABATE", KEY},
          {"SIGLA", "VARCHAR2(10)"},
          {"DESCRICAO", "VARCHAR2(60)"},
          {"TIPO_DESTINO", "CHAR(1)"},
          {"ATIVO", N1},
          {"PRIORIDADE", "NUMBER(5)"},
          {"CLASSIFICACAO_RASTREABILIDADE", "VARCHAR2(20)"},
          {"MINIMO_PH", "NUMBER(4,2)"},
          {"LIMITE_PH", "NUMBER(4,2)"},
          {"MINIMO_PH_MATURADO", "NUMBER(4,2)"},
          {"LIMITE_PH_MATURADO", "NUMBER(4,2)"}}},
        {"NORVA_PEC", "DIA", {{"ID_DIA", N10}, {"NUMERO_DIA", "VARCHAR2(20)"}}},
        {"NORVA_PEC",
         "HISTORICO_ABERTURA_CAMARA",
         {{"ID_HISTORICO_ABERTURA_CAMARA", KEY},
          {"ID_LINHA_PRODUCAO", N10},
          {"ID_CAMARA", N10},
          {"DATA_ABATE", "DATE"},
          {"DATA_ABERTURA_CAMARA", "DATE"},
          {"DATA_FECHAMENTO_CAMARA", "DATE"},
          {"DATA_INICIO_COLETA", "DATE"},
          {"DATA_FIM_COLETA", "DATE"},
          {"MATURACAO", N1},
          {"ID_ENTIDADE_FUNCIONARIO", N10}}},
        {"NORVA_PEC",
         "HISTORICO_ABERTURA_CAMARA_ITEM",
         {{"ID_HISTORICO_ABERTURA_CAMARA", KEY},
          {"ID_REGISTRO_ABATE", N10},
          {"BANDA", N1},
          {"VALOR_PH", "NUMBER(4,2)"},
          {"RESULTADO_CLASSIFICACAO", "VARCHAR2(2)"},
          {"ID_DESTINO_ABATE", N10}}},
        {"NORVA_PEC",
         "LOTE_ABATE",
         {{"ID_LOTE_ABATE", N10},
          {"SEQUENCIA", "NUMBER(5)"},
          {"ID_ORDEM_COMPRA_GADO", N10},
          {"DATA", "DATE"},
          {"ID_DESTINO_ABATE", N10}}},
        {"NORVA_PEC", "ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", N10}, {"CODIGO_EMPRESA", N10}}},
        {"NORVA_PEC",
         "REGISTRO_ABATE",
         {{"ID_REGISTRO_ABATE", N10},
          {"ID_LOTE_ABATE", N10},
          {"CODIGO_EMPRESA", N10},
          {"SEQUENCIA_ABATE", "NUMBER(6)"},
          {"NUMERO_BRINCO", "VARCHAR2(20)"},
          {"RESULTADO_CLASSIFICACAO", "VARCHAR2(2)"},
          {"PROCEDENCIA_PH", N10},
          {"PROCEDENCIA_PH_B", N10},
          {"ID_DIA", N10},
          {"ID_TIPIFICACAO", N10}}},
        {"NORVA_PEC",
         "TIPIFICACAO_GADO",
         {{"ID_TIPIFICACAO_GADO", N10}, {"GRAXARIA", N1}, {"MOTIVO_DESCLASSIFICACAO", "VARCHAR2(100)"}}},
        {"NORVA_PEC", "MOTIVO_DESCLASSIFICACAO", {{"CODIGO", "VARCHAR2(10)"}, {"DESCRICAO", "VARCHAR2(100)"}}},
    };
    // Must run after declared_ is filled. It keeps the order of tables and columns, and
    // findTable's first match depends on the table order.
    for (const Declared& d : declared_) {
        CatalogTable t{d.schema, d.name, {}};
        for (const auto& [name, type] : d.columns) t.columns.push_back(columnFromDeclaredType(name, type));
        tables_.push_back(std::move(t));
    }
    // Derives the SQLite name by turning each dot into two underscores, since an unquoted function
    // name cannot hold a dot: NORVA.HORAS becomes NORVA__HORAS. The last two numbers bound the
    // argument count.
    auto routine = [this](std::string name, DataType returns, int minArgs, int maxArgs) {
        std::string sqlName;
        for (char c : name) sqlName += c == '.' ? std::string("__") : std::string(1, c);
        routines_.push_back({name, sqlName, returns, minArgs, maxArgs});
    };
    routine("NORVA.PKG_NORVA.SET_EMPRESA", DataType::Unknown, 1, 1);
    routine("NORVA.PKG_NORVA.GET_EMPRESA", DataType::FmtBCD, 0, 0);
    routine("NORVA.SET_NLS_PARAMETERS", DataType::Unknown, 0, 0);
    routine("NORVA.PERMISSAO_EMPRESA", DataType::FmtBCD, 1, 1);
    routine("NORVA.DIFERENCA_DATA_HORA", DataType::FmtBCD, 2, 2);
    routine("NORVA.HORAS", DataType::FmtBCD, 1, 1);
    // The one routine with an optional argument; the others have equal bounds.
    routine("NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO", DataType::AnsiString, 1, 2);
    routine("NORVA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL", DataType::AnsiString, 5, 5);
    routine("NORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE", DataType::AnsiString, 1, 1);
    routine("NORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE", DataType::AnsiString, 1, 1);
}

// Names are compared exactly, including letter case. An empty schema accepts the first table of
// that name in declaration order. The result points into tables_, so it must not outlive the
// catalogue; nullptr means no match.
const CatalogTable* TestCatalog::findTable(const std::string& schema, const std::string& name) const {
    for (const CatalogTable& t : tables_) {
        if (t.name == name && (schema.empty() || t.schema == schema)) return &t;
    }
    return nullptr;
}

// Needs the full dotted name: "NORVA.HORAS" is found, "HORAS" alone gives nullptr.
const CatalogRoutine* TestCatalog::findRoutine(const std::string& dottedName) const {
    for (const CatalogRoutine& r : routines_) {
        if (r.oracleName == dottedName) return &r;
    }
    return nullptr;
}

void TestCatalog::createTables(sqlite3* db) const {
    for (const Declared& d : declared_) {
        // Schema and table form a single quoted identifier, so "NORVA_PEC.DIA" is one table name
        // containing a dot and needs no attached database. The Oracle type text follows each
        // column unchanged; SQLite accepts it as a declared type and enforces a trailing NOT NULL.
        std::string sql = "CREATE TABLE \"" + d.schema + "." + d.name + "\" (";
        for (size_t k = 0; k < d.columns.size(); ++k) {
            sql += (k ? ", \"" : "\"") + d.columns[k].first + "\" " + d.columns[k].second;
        }
        sql += ")";
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is copied before sqlite3_free releases it. Tables created before the
            // failing one stay in db, as no transaction surrounds the loop.
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(msg);
        }
    }
}

}  // namespace norva::db::sqlite::testing
