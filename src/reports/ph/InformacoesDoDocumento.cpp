#include "reports/ph/InformacoesDoDocumento.h"

#include <QStringList>

namespace norva::reports::ph {

namespace {

const QString kNomeDoRelatorio = QStringLiteral("R10 - Registro de pH em Meias Carcaças");

}  // namespace

report::DocumentInfo informacoesDoDocumento(const ParametrosDoDocumento& p) {
    const QString data = p.dataAbate.isValid() ? p.dataAbate.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    report::DocumentInfo info;
    info.subject = QStringList{kNomeDoRelatorio,
                               QStringLiteral("Linha: %1").arg(p.linha),
                               QStringLiteral("Data do abate: %1").arg(data),
                               QStringLiteral("Situação: %1").arg(p.situacao),
                               QStringLiteral("Câmaras: %1").arg(p.camaras),
                               QStringLiteral("Lotes: %1").arg(p.lotes),
                               QStringLiteral("Destinos: %1").arg(p.destinos)}
                       .join(QStringLiteral("; "));
    info.keywords =
        QStringList{
            QStringLiteral("R10"), QStringLiteral("pH"), QStringLiteral("meias carcaças"), p.linha, data, p.situacao}
            .join(QStringLiteral(", "));
    info.author = p.usuario;
    info.creator = QStringLiteral("NORVA, módulo R10 (libnorva_r10ph)");
    return info;
}

}  // namespace norva::reports::ph
