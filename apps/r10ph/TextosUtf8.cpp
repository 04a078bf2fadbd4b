#include "TextosUtf8.h"

#include <iostream>

#include <QString>
#include <QStringDecoder>

#include "db/NumberText.h"

namespace norva::r10ph {

bool corrigirUtf8(std::string& texto) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString lido = utf8(QByteArray::fromRawData(texto.data(), qsizetype(texto.size())));
    if (!utf8.hasError()) return false;
    texto = lido.toStdString();
    return true;
}

void avisarTextosCorrigidos(const std::vector<std::string>& lugares, const std::string& arquivo) {
    if (lugares.empty()) return;
    std::string lista;
    for (size_t i = 0; i < lugares.size() && i < 10; ++i) lista += (i ? "; " : "") + lugares[i];
    if (lugares.size() > 10) lista += "; ...";
    std::cerr << "r10ph: aviso: " << arquivo << ": " << lugares.size()
              << " texto(s) do banco não são UTF-8 válido e foram gravados com o caractere de substituição "
                 "U+FFFD: "
              << lista << '\n';
}

std::vector<std::string> corrigirTextos(reports::ph::DiaR10& dia) {
    std::vector<std::string> lugares;
    const auto corrigir = [&](std::string& texto, const std::string& onde) {
        if (corrigirUtf8(texto)) lugares.push_back(onde);
    };
    corrigir(dia.linha, "linha");
    for (auto& t : dia.totalGeral) {
        corrigir(t.situacao, "total geral: situação");
        corrigir(t.status, "total geral: status");
    }
    for (auto& a : dia.aberturas) {
        corrigir(a.camara, "câmara (abertura " + db::formatGeneral(a.idAbertura, 15) + ")");
        const std::string camara = "câmara " + a.camara;
        for (auto& m : a.meias) {
            const std::string meia = camara + ", sequencial " +
                                     (m.sequencial ? db::formatGeneral(*m.sequencial, 15) : std::string("?")) + ": ";
            corrigir(m.banda, meia + "banda");
            corrigir(m.habilitacao, meia + "habilitação");
            corrigir(m.sisbov, meia + "SISBOV");
            corrigir(m.conformePara, meia + "conforme para");
            corrigir(m.motivo, meia + "motivo");
        }
        for (auto& t : a.totais) {
            corrigir(t.situacao, camara + ": situação");
            corrigir(t.status, camara + ": status");
        }
        for (auto& l : a.limites) corrigir(l.descricao, camara + ": legenda");
    }
    return lugares;
}

}  // namespace norva::r10ph
