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

}  // namespace

std::string reportStatement(const std::string& file) {
    const std::string path = std::string(NORVA_REPORT_STATEMENTS) + "/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string preparedItems() {
    std::string sql = reportStatement("Q_RelatorioItem.sql");
    // One comparison per side of the carcass, one chamber comparison.
    for (int side = 0; side < 2; ++side)
        sql = replacedOnce(sql, " = :ID_HISTORICO_ABERTURA_CAMARA", " IN (5550,5551)");
    return replacedOnce(sql, " = :ID_CAMARA", " IN (3,4)");
}

}  // namespace norva::db::sqlite::testing
