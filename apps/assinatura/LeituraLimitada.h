#pragma once

#include <cstddef>
#include <string>

namespace norva::assinatura {

// A small file read whole: a key or a signed statement.
struct ArquivoPequeno {
    std::string bytes;
    bool outrosPodemLer = false;  // the group or anyone may read it
};

// Reads the file when it is a regular file of at most `limite` bytes; a FIFO
// is not waited on, a device or a folder not read, a larger file (a sparse
// 1 GB one included) refused by its size before a byte is read. Throws
// std::runtime_error in Portuguese naming `papel` ("a chave privada") and
// the file.
ArquivoPequeno lerArquivoPequeno(const std::string& caminho, const std::string& papel, size_t limite);

// A file's name as messages quote it.
std::string entreAspas(const std::string& caminho);

}  // namespace norva::assinatura
