#include "reports/ph/RMapaRegistroPHV6Sql.h"

#include "reports/kit/SqlResource.h"

// The statements are kept exactly as the plant's report has always sent
// them, blanks and letter case included: the server's statement cache and
// the DBAs' monitoring recognise the report by its text. The searches put
// the company and the date in as literals, as they always have.

namespace norva::reports::ph::sql {

namespace {

void trocar(std::string& texto, const std::string& marca, const std::string& valor) {
    if (const auto onde = texto.find(marca); onde != std::string::npos) texto.replace(onde, marca.size(), valor);
}

}  // namespace

QString recurso(const char* consulta) { return QStringLiteral(":/reports/ph/sql/%1.sql").arg(QLatin1String(consulta)); }

std::string pesquisa(const char* consulta, const std::string& empresa, const std::string& data) {
    std::string texto = kit::textoSql(recurso(consulta));
    trocar(texto, ":CODIGO_EMPRESA", empresa);
    trocar(texto, ":DATA_ABATE", data);
    return texto;
}

}  // namespace norva::reports::ph::sql
