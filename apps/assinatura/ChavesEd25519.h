#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace norva::assinatura {

// Key files are the raw bytes libsodium uses: a private key of 64 bytes (the
// seed followed by its public key) and a public key of 32.
constexpr size_t kBytesDaChavePrivada = 64;
constexpr size_t kBytesDaChavePublica = 32;

using BytesDaChavePublica = std::array<unsigned char, kBytesDaChavePublica>;

// The key's fingerprint: the SHA-256 of its public key, in hexadecimal.
std::string impressaoDigital(const BytesDaChavePublica& chave);

// A plant's private key, held in locked memory that is wiped when the
// object goes. Never copied, never printed.
class ChavePrivada {
public:
    // Refuses, naming the file, one that others may read (as ssh does with
    // its keys), one of the wrong size and one whose halves do not belong
    // together. Throws std::runtime_error in Portuguese.
    static ChavePrivada ler(const std::string& caminho);
    // A new random key; `publica` receives its public key.
    static ChavePrivada nova(BytesDaChavePublica& publica);

    ChavePrivada(ChavePrivada&& outra) noexcept;
    ChavePrivada& operator=(ChavePrivada&&) = delete;
    ChavePrivada(const ChavePrivada&) = delete;
    ~ChavePrivada();

    const unsigned char* bytes() const { return bytes_; }
    BytesDaChavePublica publica() const;

private:
    ChavePrivada();
    unsigned char* bytes_;
};

// A public key file: 32 bytes that are a point of the curve (not one of
// the few of small order, which would accept forged signatures). Throws
// std::runtime_error in Portuguese naming the file.
BytesDaChavePublica lerChavePublica(const std::string& caminho);
bool ehChavePublica(const BytesDaChavePublica& chave);

struct ParDeChaves {
    std::string privada, publica;  // the files written
    std::string impressaoDigital;
};

// A new key pair in `pasta` (made owner-only when it is not there):
// chave-privada.ed25519 (mode 0600) and chave-publica.ed25519 (0644). Each
// is written whole under a temporary name and linked in place, so an
// existing key is never replaced: when either name is taken nothing is
// written. Throws std::runtime_error in Portuguese.
ParDeChaves gerarParDeChaves(const std::string& pasta);

}  // namespace norva::assinatura
