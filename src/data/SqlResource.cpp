#include "data/SqlResource.h"

#include <stdexcept>

#include <QFile>

namespace norva::data {

std::vector<std::string> lerSql(const QString& recurso) {
    // Split at every line end, the last line kept even when empty: the text
    // the server receives is the file's, byte for byte.
    const std::string texto = textoSql(recurso);
    std::vector<std::string> linhas;
    std::string::size_type inicio = 0;
    for (auto fim = texto.find('\n'); fim != std::string::npos; fim = texto.find('\n', inicio)) {
        linhas.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
    linhas.push_back(texto.substr(inicio));
    return linhas;
}

std::string textoSql(const QString& recurso) {
    QFile arquivo(recurso);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("A consulta \"" + recurso.toStdString() +
                                 "\" não está neste módulo de relatório; o módulo não pode ser usado.");
    return arquivo.readAll().toStdString();
}

QString recursoDados(const char* nome) { return QStringLiteral(":/data/sql/%1.sql").arg(QLatin1String(nome)); }

}  // namespace norva::data
