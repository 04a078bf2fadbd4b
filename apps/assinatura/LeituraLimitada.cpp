/*
 * Reads a small file whole, up to the caller's limit, and turns the ways it can fail into a
 * Portuguese error naming the file and its role. db::RegularFile does the reading; its outcome is
 * translated here.
 */
#include "LeituraLimitada.h"

#include <sys/stat.h>

#include <cstring>
#include <stdexcept>

#include "db/RegularFile.h"

namespace norva::assinatura {

namespace {

// The cases of lerArquivoPequeno have no break after this call and rely on it not returning.
[[noreturn]] void falhar(const std::string& papel, const std::string& caminho, const std::string& motivo) {
    throw std::runtime_error("não foi possível ler " + papel + " " + entreAspas(caminho) + ": " + motivo);
}

// Whole kilobytes, rounded down: a limit of 4096 reads "4 KB".
std::string tamanhoEmTexto(size_t bytes) {
    return bytes >= 1024 ? std::to_string(bytes / 1024) + " KB" : std::to_string(bytes) + " bytes";
}

}  // namespace

std::string entreAspas(const std::string& caminho) { return "\"" + caminho + "\""; }

ArquivoPequeno lerArquivoPequeno(const std::string& caminho, const std::string& papel, size_t limite) {
    // The base layer's reader refuses a FIFO without waiting, reads no
    // device or folder, and wipes what it read when it fails (a key).
    db::RegularFile lido = db::RegularFile::read(caminho, limite);
    using Outcome = db::RegularFile::Outcome;
    switch (lido.outcome) {
        case Outcome::Read: break;
        case Outcome::CannotOpen:
        case Outcome::CannotRead: falhar(papel, caminho, std::strerror(lido.error));
        case Outcome::NotARegularFile:
            falhar(papel, caminho, "não é um arquivo comum (um FIFO, um dispositivo ou uma pasta não são lidos)");
        case Outcome::TooLarge:
            falhar(papel, caminho, "é maior que " + tamanhoEmTexto(limite) + ", o limite para esse tipo de arquivo");
    }
    ArquivoPequeno arquivo;
    // Taken from the mode the reader returned, not from a second look at the path: 0640 gives
    // true, 0600 false.
    arquivo.outrosPodemLer = (lido.mode & (S_IRGRP | S_IROTH)) != 0;
    // Moved so that no second copy of a private key is made; ChavePrivada::ler wipes the string it
    // receives.
    arquivo.bytes = std::move(lido.content);
    return arquivo;
}

}  // namespace norva::assinatura
