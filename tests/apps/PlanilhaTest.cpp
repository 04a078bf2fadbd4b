// The workbook writer on days built here: what it refuses and what it
// leaves on disk then.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "PlanilhaR10.h"
#include "TextosUtf8.h"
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

namespace norva::r10ph {
namespace {

TEST(Planilha, TextsThatAreNotUtf8AreReplacedSoTheWorkbookReadsWhole) {
    const struct {
        const char* bytes;
        bool replaced;
    } cases[] = {
        {"ABATE", false},
        {"CÂMARA 01", false},
        {"A\xff"
         "B",
         true},
        {"fim cortado \xc3", true},
        {"longo \xc0\xaf", true},
        {"metade \xed\xa0\x80", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string texto = c.bytes;
        EXPECT_EQ(corrigirUtf8(texto), c.replaced);
        EXPECT_EQ(QString::fromUtf8(texto).toUtf8().toStdString(), texto) << "still not UTF-8";
        if (!c.replaced) {
            EXPECT_EQ(texto, c.bytes);
        }
    }

    QTemporaryDir dir;
    const QString arquivo = dir.filePath("R10.xlsx");
    auto dia = umDia("MOTIVO \xff");
    dia.aberturas[0].camara =
        "C\xff"
        "MARA";
    const auto lugares = gravarPlanilha(dia, arquivo);
    ASSERT_EQ(lugares.size(), 2u);
    EXPECT_NE(lugares[0].find("câmara"), std::string::npos) << lugares[0];
    EXPECT_NE(lugares[1].find("motivo"), std::string::npos) << lugares[1];
    // An independent reader opens every sheet and finds the replaced texts.
    QProcess leitor;
    leitor.start("/usr/bin/python3", {"-c",
                                      "import sys, openpyxl\n"
                                      "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                      "print(sum(1 for ws in wb for row in ws.iter_rows(values_only=True)\n"
                                      "          for v in row if isinstance(v, str) and '\\ufffd' in v))\n",
                                      arquivo});
    ASSERT_TRUE(leitor.waitForFinished(60000));
    if (leitor.exitCode() != 0 && leitor.readAllStandardError().contains("No module named"))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    ASSERT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
    EXPECT_GE(leitor.readAllStandardOutput().trimmed().toInt(), 2);
}

}  // namespace
}  // namespace norva::r10ph
