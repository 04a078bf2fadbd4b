#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QStringList>

#include "ChavesEd25519.h"

namespace norva::assinatura {

// What a program writes beside each of its outputs on request: FILE.sig
// (signed with the plant's private key) and FILE.sha256 (for sha256sum -c).
class Comprovantes {
public:
    Comprovantes() = default;
    // Reads the private key now, before any work, so that a key that is
    // refused stops the run before a file is written. `programa` names the
    // program in the statements. Throws std::runtime_error.
    Comprovantes(const std::string& chavePrivada, bool sha256, const std::string& programa);

    bool pedidos() const { return chave_.has_value() || sha256_; }

    // The names FILE.sig and FILE.sha256 must be free or regular files;
    // throws report::TargetError before any work is done.
    void verificarDestinos(const QString& arquivo) const;
    // The same for every .sig and .sha256 already in `pasta` that describes
    // a file named like one of `padroes` ("R10-*.png"), whether that file is
    // there or not: it is written or removed by the run.
    void verificarDestinosNaPasta(const QString& pasta, const QStringList& padroes) const;

    // Writes what was asked beside a complete file. Throws report::FileError.
    void comprovar(const QString& arquivo) const;
    // Beside every page of a page set just written; those of pages the set no
    // longer has are removed, so none is left describing a page that is gone.
    void comprovarPaginas(const QString& pasta, const QString& stem) const;

private:
    std::optional<ChavePrivada> chave_;
    bool sha256_ = false;
    std::string programa_;
};

}  // namespace norva::assinatura
