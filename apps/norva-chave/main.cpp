// norva-chave: makes the plant's key pair for signing its records, and shows
// the fingerprint of a public key so that an inspector can compare it with
// the one the plant published.
#include <sys/stat.h>

#include <clocale>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "ChavesEd25519.h"
#include "ProgramStart.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitError = 1;

const char* uso() {
    return "uso: norva-chave --gerar PASTA\n"
           "     norva-chave --impressao-digital CHAVE-PUBLICA\n"
           "\n"
           "--gerar cria na PASTA (criada só para o dono, se não existe) um par de chaves Ed25519 para\n"
           "assinar os relatórios (r10ph --assinar): chave-privada.ed25519, legível só pelo dono, e\n"
           "chave-publica.ed25519, a que se publica. Uma chave já existente nunca é substituída.\n"
           "--impressao-digital mostra a impressão digital (SHA-256) de uma chave pública, para\n"
           "conferir com a que a empresa publicou.\n"
           "Código de saída: 0 feito, 1 erro.\n";
}

int gerar(const std::string& pasta) {
    // The pair's files get exactly the modes asked for.
    ::umask(077);
    const auto par = norva::assinatura::gerarParDeChaves(pasta);
    std::cout << "Chave privada gravada em " << par.privada << " (só o dono pode ler; guarde-a e não a copie)\n"
              << "Chave pública gravada em " << par.publica << '\n'
              << "Impressão digital: " << par.impressaoDigital << '\n';
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << uso();
        return kExitOk;
    }
    const bool gerarPar = args.size() == 2 && args[0] == "--gerar";
    const bool mostrar = args.size() == 2 && args[0] == "--impressao-digital";
    if ((!gerarPar && !mostrar) || args[1].empty()) {
        std::cerr << "norva-chave: informe --gerar PASTA ou --impressao-digital CHAVE-PUBLICA\n\n" << uso();
        return kExitError;
    }
    norva::apps::hardenProcess();
    std::setlocale(LC_ALL, "");  // the system's reasons in the plant's language
    try {
        if (gerarPar) return gerar(args[1]);
        std::cout << norva::assinatura::impressaoDigital(norva::assinatura::lerChavePublica(args[1])) << '\n';
        return kExitOk;
    } catch (const std::exception& e) {
        std::cerr << "norva-chave: " << e.what() << '\n';
    }
    return kExitError;
}
