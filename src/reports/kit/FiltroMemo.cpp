#include "reports/kit/FiltroMemo.h"

namespace norva::reports::kit {

namespace {

QString aparada(const QString& linha) {
    qsizetype inicio = 0;
    qsizetype fim = linha.size();
    while (inicio < fim && linha.at(inicio).unicode() <= ' ') ++inicio;
    while (fim > inicio && linha.at(fim - 1).unicode() <= ' ') --fim;
    return linha.mid(inicio, fim - inicio);
}

// A memo's lines as its editor shows them: a line break at the very end
// opens no further line.
QStringList linhasDoMemo(const QString& textoMemo) {
    if (textoMemo.isEmpty()) return {};
    QStringList linhas = textoMemo.split(QLatin1Char('\n'));
    if (textoMemo.endsWith(QLatin1Char('\n'))) linhas.removeLast();
    return linhas;
}

}  // namespace

ErroConversao::ErroConversao(const QString& linha)
    : std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(linha).toStdString()) {}

bool linhaPreenchida(const QString& linha) { return !aparada(linha).isEmpty(); }

QStringList linhasPreenchidas(const QString& textoMemo) {
    QStringList result;
    for (const QString& linha : linhasDoMemo(textoMemo))
        if (linhaPreenchida(linha)) result << linha;
    return result;
}

int32_t inteiroDaLinha(const QString& linha) {
    const QString numero = aparada(linha);
    bool ok = false;
    const int valor = numero.toInt(&ok, 10);
    // toInt also reads "+5"; a sign is accepted as the host's conversion does.
    if (!ok) throw ErroConversao(linha);
    return valor;
}

QString textoDoFiltro(const QStringList& linhas) {
    return linhas.isEmpty() ? QStringLiteral("<Todas>") : linhas.join(QStringLiteral(", "));
}

QString acrescentarLinhas(const QString& textoMemo, const QStringList& valores) {
    // Blank lines carry no value; kept, they would leave an empty first line
    // or a gap between what was typed and what the search added.
    QStringList linhas = linhasPreenchidas(textoMemo);
    linhas << valores;
    return linhas.join(QLatin1Char('\n'));
}

}  // namespace norva::reports::kit
