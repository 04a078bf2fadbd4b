#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

namespace norva::r10ph {

// The SHA-256 of a file in hexadecimal; throws report::FileError when it
// cannot be read.
QByteArray sha256DoArquivo(const QString& caminho);

// manifest.csv of an --all-lines folder. It is rewritten whole (through a
// temporary file and a rename) at every step of a run, so that at any moment,
// a kill or a full disk included, it lists only files that are in the folder
// as it describes them:
// - before a file is replaced, the rows that describe its old content leave;
// - once it is complete, its row comes in;
// - rows of the earlier run whose files this run did not replace stay until
//   the run ends, so a failed run never leaves fewer of them listed.
class Manifesto {
public:
    // Reads the manifest already in the folder, if any (a regular file of at
    // most 4 MB; a foreign or damaged one is not kept). Throws
    // std::runtime_error naming it when it cannot be read.
    explicit Manifesto(const QString& pasta);

    const QString& caminho() const { return caminho_; }

    // The earlier run's rows for these files leave the manifest, which is
    // written again when any did. Call before the files are replaced.
    void antesDeSubstituir(const std::vector<QString>& arquivos);
    // A row of this run (fields as written, in the header's order).
    void acrescentar(const std::vector<QString>& campos);
    // The manifest as it now stands: this run's rows, then the earlier
    // run's that are still true. Throws FileError.
    void gravar() const;
    // The run is over: only its own rows stay.
    void concluir();
    // After a failure: the earlier run's rows of files that are still as
    // those rows describe them (the failed file was not replaced) come back,
    // and the manifest is written again.
    void restaurarIntactos();

private:
    struct Registro {
        QByteArray linha;  // the CSV record, without its line end
        QString arquivo;   // "" for a line without openings
        QString sha256;
    };

    QString caminho_;
    std::vector<Registro> anteriores_;
    std::vector<Registro> suspensos_;  // left out while their file may be replaced
    std::vector<QByteArray> desta_;
};

// A field as RFC 4180 writes it, guarded for spreadsheets: a text starting
// with '=', '+', '-', '@', a tab or a carriage return gets an apostrophe in
// front (the mark spreadsheet users know for "this is text") and goes in
// quotes; a field with a comma, a quote or a line break goes in quotes with
// its quotes doubled.
QByteArray campoCsv(const QString& texto);

// The fields of one CSV record (RFC 4180); nullopt-like empty result with
// `ok` false when the quotes do not close.
std::vector<QString> camposCsv(const QByteArray& registro, bool& ok);

}  // namespace norva::r10ph
