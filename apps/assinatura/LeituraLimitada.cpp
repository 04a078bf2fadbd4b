#include "LeituraLimitada.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace norva::assinatura {

namespace {

struct Descritor {
    int fd;
    ~Descritor() {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void falhar(const std::string& papel, const std::string& caminho, const std::string& motivo) {
    throw std::runtime_error("não foi possível ler " + papel + " " + entreAspas(caminho) + ": " + motivo);
}

std::string tamanhoEmTexto(size_t bytes) {
    return bytes >= 1024 ? std::to_string(bytes / 1024) + " KB" : std::to_string(bytes) + " bytes";
}

}  // namespace

std::string entreAspas(const std::string& caminho) { return "\"" + caminho + "\""; }

ArquivoPequeno lerArquivoPequeno(const std::string& caminho, const std::string& papel, size_t limite) {
    const Descritor arquivo{::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (arquivo.fd < 0) falhar(papel, caminho, std::strerror(errno));
    struct stat info {};
    if (::fstat(arquivo.fd, &info) != 0) falhar(papel, caminho, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        falhar(papel, caminho, "não é um arquivo comum (um FIFO, um dispositivo ou uma pasta não são lidos)");
    const std::string grande = "é maior que " + tamanhoEmTexto(limite) + ", o limite para esse tipo de arquivo";
    if (static_cast<unsigned long long>(info.st_size) > limite) falhar(papel, caminho, grande);
    ArquivoPequeno lido;
    lido.outrosPodemLer = (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
    lido.bytes.reserve(limite + 1);  // a secret read here is never copied by a growing string
    char bloco[512];
    for (;;) {
        const ssize_t n = ::read(arquivo.fd, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) falhar(papel, caminho, std::strerror(errno));
        if (n == 0) break;
        // The file may grow between fstat and read.
        if (lido.bytes.size() + size_t(n) > limite) {
            ::explicit_bzero(bloco, sizeof bloco);
            ::explicit_bzero(lido.bytes.data(), lido.bytes.size());
            falhar(papel, caminho, grande);
        }
        lido.bytes.append(bloco, size_t(n));
    }
    ::explicit_bzero(bloco, sizeof bloco);
    return lido;
}

}  // namespace norva::assinatura
