#include "data/ClausulaInEmLotes.h"

#include <algorithm>

#include "db/Query.h"

namespace norva::data {

namespace {

// Rows per statement: well inside the server's limits on binds and
// statement length.
constexpr std::size_t kLinhasPorInsert = 200;

}  // namespace

void InserirClausulaInEmLotes(int32_t Chave, const std::vector<std::pair<std::string, int>>& linhas,
                              db::Connection& connection) {
    for (std::size_t de = 0; de < linhas.size(); de += kLinhasPorInsert) {
        const std::size_t ate = std::min(linhas.size(), de + kLinhasPorInsert);
        std::vector<std::string> texto{"INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)"};
        for (std::size_t i = de; i < ate; ++i)
            texto.push_back(std::string(i == de ? "SELECT " : "UNION ALL SELECT ") + std::to_string(Chave) + ", :C" +
                            std::to_string(i - de) + ", " + std::to_string(linhas[i].second) + " FROM DUAL");
        db::Query query(&connection);
        query.setSql(texto);
        for (std::size_t i = de; i < ate; ++i) query.setAsString("C" + std::to_string(i - de), linhas[i].first);
        query.execSQL();
    }
}

}  // namespace norva::data
