#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "ChavesEd25519.h"

namespace norva::assinatura {

// The text of FILE.sig (docs/signature-format.md): what is signed, line by
// line, then the Ed25519 signature of every byte above it.
struct DeclaracaoAssinada {
    std::string arquivo;  // the name the file had when signed, without folder
    std::uint64_t tamanho = 0;
    std::string sha256;  // hexadecimal
    BytesDaChavePublica chavePublica{};
    std::string impressaoDigital;  // SHA-256 of chavePublica, hexadecimal
    std::string data;              // UTC, "2026-12-10T23:11:05Z"
    std::string programa;          // "r10ph 0.1 (commit ...)"
    std::string assinatura;        // the 64 bytes of the signature
    std::string textoAssinado;     // the bytes the signature covers
};

constexpr int kVersaoDaDeclaracao = 1;
// A statement is some 500 bytes; a file past this is not read at all.
constexpr size_t kLimiteDaDeclaracao = 4096;

// The signed part of a statement, every line ending in a line feed.
std::string textoParaAssinar(const DeclaracaoAssinada& d);
// The whole statement: the signed part and its signature line.
std::string textoCompleto(const DeclaracaoAssinada& d);

// A statement that cannot be read as one. The message is Portuguese and
// names the file and the line.
class DeclaracaoIlegivel : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a statement, checking its form only (the signature is checked by
// verificarArquivo). Throws DeclaracaoIlegivel.
DeclaracaoAssinada lerDeclaracao(const std::string& texto, const std::string& caminho);

// "10/12/2026 23:11:05 UTC" for a statement's date.
std::string dataParaLer(const std::string& dataIso);

}  // namespace norva::assinatura
