#pragma once

#include <string>

#include <QString>

#include "ChavesEd25519.h"
#include "DeclaracaoAssinada.h"
#include "ResumoSha256.h"

namespace norva::assinatura {

// FILE.sig beside the file: a statement of its SHA-256 and size, the key's
// fingerprint, the time and `programa`, signed with `chave`. Written whole or
// not at all; returns its path. Throws report::FileError.
QString assinarArquivo(const QString& arquivo, const Resumo& resumo, const ChavePrivada& chave,
                       const std::string& programa);

QString caminhoDaAssinatura(const QString& arquivo);

// What a check of FILE against FILE.sig found. The values are the exit
// statuses of norva-viewer --verificar.
enum class Veredito {
    Intacto = 0,            // exactly as signed (by the key given, when one was)
    NaoVerificado = 1,      // a file, the statement or the key could not be read as one
    Alterado = 2,           // the statement holds, but the file is not the one it signed
    AssinaturaInvalida = 3  // the statement was altered, or was not signed by the key given
};

struct Verificacao {
    Veredito veredito = Veredito::NaoVerificado;
    std::string mensagem;                // Portuguese, one or more lines, for the plant's users and inspectors
    std::string impressaoDigital, data;  // when the statement could be read
};

// Checks `arquivo` against `arquivo.sig`. With `chavePublica` (a public key
// file) the statement must be signed by that key; without it, by the key
// the statement names, whose fingerprint the message asks to compare with
// the plant's published one. Never throws for what it reads: every problem
// is a verdict with its message.
Verificacao verificarArquivo(const QString& arquivo, const std::string& chavePublica = {});

}  // namespace norva::assinatura
