// The workbook writer on days built here: what it refuses and what it
// leaves on disk then.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PlanilhaR10.h"
#include "report/ReportError.h"

namespace norva::r10ph {
namespace {

reports::ph::DiaR10 umDia(const std::string& motivo) {
    reports::ph::DiaR10 dia;
    dia.linha = "LINHA 1";
    reports::ph::AberturaR10 a;
    a.camara = "1 - CÂMARA 01";
    reports::ph::MeiaCarcacaR10 meia;
    meia.ph = 5.9;
    meia.sisbov = "076144841928071";
    meia.motivo = motivo;
    a.meias.push_back(meia);
    a.total = 1;
    dia.aberturas.push_back(a);
    dia.total = 1;
    return dia;
}

TEST(Planilha, ATextPastACellsLimitFailsTheWorkbookAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("R10.xlsx");
    gravarPlanilha(umDia("101"), arquivo);
    QFile antes(arquivo);
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    const QByteArray conteudo = antes.readAll();
    antes.close();

    try {
        gravarPlanilha(umDia(std::string(40000, 'x')), arquivo);
        FAIL() << "a 40,000-character text was written into one cell";
    } catch (const report::FileError& e) {
        EXPECT_EQ(e.path(), arquivo);
        EXPECT_TRUE(e.reason().contains("Meias carcaças!J2")) << e.reason().toStdString();
    }
    QFile depois(arquivo);
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), conteudo);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
}  // namespace norva::r10ph
