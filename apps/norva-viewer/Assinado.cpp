#include "Assinado.h"

#include <clocale>
#include <iostream>

#include <QFile>
#include <QFileInfo>

#include "Assinatura.h"

namespace norva::viewer {

int verificarNaLinhaDeComando(const ViewerOptions& options) {
    std::setlocale(LC_ALL, "");  // the system's reasons in the plant's language
    const auto v = assinatura::verificarArquivo(QFile::decodeName(options.verificar.c_str()), options.chavePublica);
    (v.veredito == assinatura::Veredito::Intacto ? std::cout : std::cerr)
        << (v.veredito == assinatura::Veredito::Intacto ? "" : "norva-viewer: ") << v.mensagem << '\n';
    switch (v.veredito) {
        case assinatura::Veredito::Intacto: return 0;
        case assinatura::Veredito::Alterado: return 4;  // 2 is a command line that cannot be used
        case assinatura::Veredito::AssinaturaInvalida: return 3;
        default: return 1;
    }
}

QString notaDaAssinatura(const ViewerOptions& options) {
    const QString arquivo = QFile::decodeName(options.archive.c_str());
    if (!QFileInfo::exists(assinatura::caminhoDaAssinatura(arquivo))) return {};
    const auto v = assinatura::verificarArquivo(arquivo, options.chavePublica);
    return QString::fromStdString(v.mensagem).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace norva::viewer
