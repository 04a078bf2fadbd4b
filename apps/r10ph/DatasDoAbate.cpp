#include "DatasDoAbate.h"

#include "db/DateTime.h"

namespace norva::r10ph {

std::optional<QDate> dataDoAbate(const std::string& texto, QDate hoje) {
    if (texto == "hoje") return hoje;
    if (texto == "ontem") return hoje.addDays(-1);
    db::DateTime lida;
    if (!db::DateTime::parseDateText(texto, lida)) return std::nullopt;
    int ano, mes, dia, hora, minuto, segundo, ms;
    lida.toParts(ano, mes, dia, hora, minuto, segundo, ms);
    const QDate data(ano, mes, dia);
    if (!data.isValid()) return std::nullopt;
    return data;
}

std::string textoDaData(QDate dia) { return dia.toString(QStringLiteral("dd/MM/yyyy")).toStdString(); }

QString pastaDoDia(QDate dia) { return dia.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace norva::r10ph
