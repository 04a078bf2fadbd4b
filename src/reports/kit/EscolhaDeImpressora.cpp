#include "reports/kit/EscolhaDeImpressora.h"

#include <stdexcept>

#include <QPrinterInfo>

namespace norva::reports::kit {

QString escolherImpressora(const QString& pedida, const QStringList& filas, const QString& padrao) {
    if (!pedida.isEmpty()) {
        if (!filas.contains(pedida))
            throw std::runtime_error("impressora não encontrada: \"" + pedida.toStdString() + "\"" +
                                     (filas.isEmpty() ? std::string(" (nenhuma impressora instalada)")
                                                      : " (impressoras: " + filas.join(", ").toStdString() + ")"));
        return pedida;
    }
    if (!padrao.isEmpty() && filas.contains(padrao)) return padrao;
    if (filas.size() == 1) return filas.front();
    if (filas.isEmpty()) throw std::runtime_error("nenhuma impressora disponível para imprimir o relatório");
    throw std::runtime_error("nenhuma impressora padrão e " + std::to_string(filas.size()) +
                             " instaladas: escolha uma com --print IMPRESSORA (" + filas.join(", ").toStdString() +
                             ")");
}

QString escolherImpressora(const QString& pedida) {
    return escolherImpressora(pedida, QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
}

}  // namespace norva::reports::kit
