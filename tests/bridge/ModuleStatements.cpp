#include "ModuleStatements.h"

#include <fstream>
#include <sstream>

namespace norva::db::sqlite::testing {

namespace {

std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("the statement no longer holds \"" + from + "\"");
    return text.replace(at, from.size(), to);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A search of the report as sent for company 12 on 05/03/2026.
std::string search(const std::string& name) {
    std::string sql = reportStatement(name + ".sql");
    for (const auto& [marker, value] : {std::pair{":CODIGO_EMPRESA", "12"}, {":DATA_ABATE", "'05/03/2026'"}})
        if (sql.find(marker) != std::string::npos) sql = replacedOnce(sql, marker, value);
    return sql;
}

// A search dialog's wrapper around `statement`, with `where` below the
// filter marker and `tail` (when given) below the sort marker.
std::string dialog(const std::string& wrapper, const std::string& statement, const std::string& where,
                   const std::string& tail) {
    std::string sql = readFile(std::string(NORVA_SEARCH_STATEMENTS) + "/" + wrapper + ".sql");
    sql = replacedOnce(sql, "/* Consulta */", statement);
    sql = replacedOnce(sql, "/* Clausula WHERE */", "/* Clausula WHERE */\n" + where);
    return tail.empty() ? sql : replacedOnce(sql, "/* Clausula ORDER BY */", "/* Clausula ORDER BY */\n" + tail);
}

}  // namespace

std::string reportStatement(const std::string& file) {
    return readFile(std::string(NORVA_REPORT_STATEMENTS) + "/" + file);
}

std::string preparedItems() {
    std::string sql = reportStatement("Q_RelatorioItem.sql");
    // One comparison per side of the carcass, one chamber comparison.
    for (int side = 0; side < 2; ++side) sql = replacedOnce(sql, " = :ID_HISTORICO_ABERTURA_CAMARA", " IN (5550,5551)");
    return replacedOnce(sql, " = :ID_CAMARA", " IN (3,4)");
}

}  // namespace norva::db::sqlite::testing

namespace norva::db::sqlite::testing {

std::vector<std::pair<std::string, std::string>> composedStatements() {
    const std::string destino = search("PesquisaDestino");
    return {
        {"search_lote", search("PesquisaLote")},
        {"search_camara", search("PesquisaCamara")},
        {"dialog_single_wrap",
         dialog("PesquisaGlobal7", destino, "WHERE Upper(\"Descrição\") LIKE '%CAR%' ", "ORDER BY \"Destino\"")},
        {"dialog_multi_wrap_destino",
         dialog("PesquisaGlobal7Report", destino, "WHERE Upper(\"Descrição\") LIKE '%%' ", " AND ATIVO = 1 ")},
        {"dialog_multi_wrap_camara",
         dialog("PesquisaGlobal7Report", search("PesquisaCamara"), "WHERE \"Código\" >= '3' ", " AND ATIVO = 0 ")},
        {"dialog_multi_wrap_lote", dialog("PesquisaGlobal7Report", search("PesquisaLote"),
                                          "WHERE Upper(\"Propriedade Rural\") LIKE '%SILVA%' ", "")},
    };
}

}  // namespace norva::db::sqlite::testing
