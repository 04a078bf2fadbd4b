#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "hostdb/DemoFiles.h"
#include "report/PageModel.h"
#include "reports/ph/U_RMapaRegistroPHV6.h"

namespace norva::reports::ph::layouttest {

// The demo plant the layout tests print: one line of company 1 (which wants
// the issue date and classifies each half on its own) with a chamber of two
// openings, a maturation chamber, anomalies at the pH point and enough half
// carcasses for a chamber to run over several pages.
struct Planta {
    QTemporaryDir pasta;
    hostdb::DemoFiles arquivos;
    int64_t linha = 0;
    std::string dia;  // dd/mm/yyyy
};

class LayoutTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static const Planta& planta();

    // A report form on the demo line and day, parameters as the form opens.
    static std::unique_ptr<TF_RMapaRegistroPHV6> novoFormulario();
    // Runs the report as the print command does, into a PDF at `pdf` (a
    // temporary file when empty), and returns the pages it laid out.
    static report::Document gerar(TF_RMapaRegistroPHV6& form, const QString& pdf = {});
    // The default run (no filters, every situation), generated once.
    static const report::Document& padrao();

    // Column 0 of the first row of a statement on the module's connection.
    static double numero(const std::string& sql);
};

// --- Reading the page model ---------------------------------------------------

const report::TextOp* primeiroTexto(const report::Page& page, const QString& source);
// Texts the element printed on the page, in the order they were drawn.
QStringList textos(const report::Page& page, const QString& source);
QStringList textos(const report::Document& doc, const QString& source);
std::vector<const report::RectOp*> retangulos(const report::Page& page, const QString& source);
bool temBanda(const report::Page& page, const QString& band);

// One row of the half-carcass table as printed.
struct LinhaItem {
    int pagina = 0;
    int coluna = 0;  // 0 left, 1 right
    QRect caixa;     // the row's first cell
    QString lote, sequencial, banda, conformePara, anomalias;
    QRgb fundoConformePara = 0;
    QRgb corConformePara = 0;
};
std::vector<LinhaItem> linhasDaTabela(const report::Document& doc);

}  // namespace norva::reports::ph::layouttest
