#pragma once

#include <QString>

namespace norva::reports::kit {

// Where a run without a screen sends a report instead of the printer.
struct SaidaArquivo {
    // Dados: no file; the run only prepares the day's datasets (for a
    // writer that reads them, such as a spreadsheet).
    enum class Tipo { Pdf, Png, Arquivo, Impressora, Dados };
    Tipo tipo = Tipo::Pdf;
    // Pdf and Arquivo: the file; Png: the folder of the pages; Impressora:
    // the printer's name, empty for the default one.
    QString destino;
};

}  // namespace norva::reports::kit
