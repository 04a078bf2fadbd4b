// norva-chave: makes the plant's key pair for signing its records, and shows
// the fingerprint of a public key so that an inspector can compare it with
// the one the plant published.
#include <sys/stat.h>

#include <clocale>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChavesEd25519.h"
#include "CommandLine.h"
#include "ProgramStart.h"
#include "VersaoDoPrograma.h"

namespace {

// These two and kExitUsage are the exit codes that uso() documents; keep the text and the values
// together.
constexpr int kExitOk = 0;
constexpr int kExitError = 1;

// Shared by --help, which prints it on standard output, and by a refused command line, which
// prints it on standard error after the reason.
const char* uso() {
    return "uso: norva-chave --gerar PASTA [--verbose]\n"
           "     norva-chave --impressao-digital CHAVE-PUBLICA\n"
           "     norva-chave --help | --version\n"
           "\n"
           "--gerar cria na PASTA (criada só para o dono, se não existe) um par de chaves Ed25519 para\n"
           "assinar os relatórios (r10ph --assinar): chave-privada.ed25519, legível só pelo dono, e\n"
           "chave-publica.ed25519, a que se publica. Uma chave já existente nunca é substituída.\n"
           "--impressao-digital mostra a impressão digital (SHA-256) de uma chave pública, para\n"
           "conferir com a que a empresa publicou.\n"
           "--gerar mostra a impressão digital da chave pública; os nomes dos arquivos gravados, só num\n"
           "terminal ou com --verbose. Toda opção com valor aceita --opcao VALOR e --opcao=VALOR.\n"
           "Código de saída: 0 feito, 1 erro, 2 linha de comando inválida (a mensagem cita a opção).\n";
}

// Failures are not handled here: they reach main as exceptions, which prints them and returns
// kExitError.
int gerar(const std::string& pasta, bool verbose) {
    // The pair's files get exactly the modes asked for.
    ::umask(077);
    const auto par = norva::assinatura::gerarParDeChaves(pasta);
    if (norva::apps::talksOnSuccess(verbose))
        std::cout << "Chave privada gravada em " << par.privada << " (só o dono pode ler; guarde-a e não a copie)\n"
                  << "Chave pública gravada em " << par.publica << '\n';
    // Printed whatever talksOnSuccess says, so a run with its output redirected still yields the
    // fingerprint, and nothing else.
    std::cout << "Impressão digital: " << par.impressaoDigital << '\n';
    return kExitOk;
}

// An empty string means the option was not given, which holds because lerPedido refuses empty
// values.
struct Pedido {
    std::string gerar, impressaoDigital;
    bool help = false, version = false, verbose = false;
};

Pedido lerPedido(const std::vector<std::string>& palavras) {
    Pedido pedido;
    norva::apps::Arguments args(palavras);
    norva::apps::SingleValues dados;
    while (!args.done()) {
        const std::string opcao = args.next();
        // Points at the field a flag sets, or is null when the word is not a flag. Flags do not go
        // through SingleValues, so repeating one is harmless.
        bool* chave = opcao == "--help" || opcao == "-h" ? &pedido.help
                      : opcao == "--version"             ? &pedido.version
                      : opcao == "--verbose"             ? &pedido.verbose
                                                         : nullptr;
        if (chave) {
            args.noValue();
            *chave = true;
        } else if (opcao == "--gerar" || opcao == "--impressao-digital") {
            // The value is read before the repeat is checked: "--gerar a --gerar" is refused for
            // its missing value, "--gerar a --gerar b" for the repetition.
            const std::string valor = args.value();
            dados.take(opcao);
            if (valor.empty()) throw std::invalid_argument(opcao + " precisa de um nome, não de um texto vazio");
            (opcao == "--gerar" ? pedido.gerar : pedido.impressaoDigital) = valor;
        } else {
            throw norva::apps::CommandLineError(norva::apps::CommandLineError::Kind::Unknown, opcao, {});
        }
    }
    // Comes before the check below so that --help works alone. The whole line has been read by
    // then, so an unknown option beside --help is still refused.
    if (pedido.help || pedido.version) return pedido;
    // Equal means both are missing or both are given; exactly one of the two must be present.
    if (pedido.gerar.empty() == pedido.impressaoDigital.empty())
        throw std::invalid_argument("informe --gerar PASTA ou --impressao-digital CHAVE-PUBLICA");
    return pedido;
}

}  // namespace

int main(int argc, char** argv) {
    Pedido pedido;
    try {
        // Skips argv[0], the program's name. CommandLineError derives from std::invalid_argument,
        // so one handler covers it and the plain ones lerPedido throws.
        pedido = lerPedido({argv + 1, argv + argc});
    } catch (const std::invalid_argument& e) {
        std::cerr << "norva-chave: " << e.what() << "\n\n" << uso();
        return norva::apps::kExitUsage;
    }
    // Tested before version, so --help wins when both are given.
    if (pedido.help) {
        std::cout << uso();
        return kExitOk;
    }
    if (pedido.version) {
        std::cout << norva::apps::versaoDoPrograma("norva-chave") << '\n';
        return kExitOk;
    }
    // Done before any key is made or read; help and version have already returned, as they touch
    // none.
    norva::apps::hardenProcess();
    std::setlocale(LC_ALL, "");  // the system's reasons in the plant's language
    try {
        // lerPedido guarantees exactly one request by now, so an empty gerar means
        // impressaoDigital holds the name of the public key.
        if (!pedido.gerar.empty()) return gerar(pedido.gerar, pedido.verbose);
        std::cout << norva::assinatura::impressaoDigital(norva::assinatura::lerChavePublica(pedido.impressaoDigital))
                  << '\n';
        return kExitOk;
    } catch (const std::exception& e) {
        // Falls through to kExitError: a failure of the work itself gives 1, without the usage
        // text.
        std::cerr << "norva-chave: " << e.what() << '\n';
    }
    return kExitError;
}
