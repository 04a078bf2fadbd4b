// A signed statement (FILE.sig): any content gives a verdict with its
// message, never a crash; and a statement that reads is written back byte
// for byte, so no two texts read as the same statement.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QString>

#include "Assinatura.h"
#include "DeclaracaoAssinada.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = writeScratchFile("registro.pdf", reinterpret_cast<const uint8_t*>("%PDF-1.4\n"), 9);
    const std::string sig = writeScratchFile("registro.pdf.sig", data, size);
    const auto verdict = norva::assinatura::verificarArquivo(QString::fromStdString(file));
    if (verdict.mensagem.empty()) std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto statement = norva::assinatura::lerDeclaracao(text, sig);
        if (norva::assinatura::textoCompleto(statement) != text) std::abort();
    } catch (const norva::assinatura::DeclaracaoIlegivel& e) {
        if (std::string(e.what()).find(sig) == std::string::npos) std::abort();
    }
    return 0;
}
