#pragma once

#include <cstdint>
#include <string>

#include <QString>

namespace norva::assinatura {

struct Resumo {
    std::string sha256;  // 64 lowercase hexadecimal digits
    std::uint64_t tamanho = 0;
};

// The SHA-256 and size of a file, read in blocks (an archive of 1 GB is not
// held in memory). Throws report::FileError naming the file, or
// report::InputError when it is not a regular file.
Resumo resumirArquivo(const QString& caminho);

// The line `sha256sum` writes for `nome` (a name without folder), so that
// `sha256sum -c` in the file's folder checks it: a name holding a backslash
// or a line break is escaped, and the line marked, as sha256sum does.
std::string linhaSha256Sum(const std::string& sha256, const std::string& nome);

// FILE.sha256 beside the file, written whole or not at all; returns its path.
// Throws report::FileError (or TargetError when the name is taken by a link
// or a special file).
QString gravarSha256Sum(const QString& arquivo, const Resumo& resumo);

}  // namespace norva::assinatura
