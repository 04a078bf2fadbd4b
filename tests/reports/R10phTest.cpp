#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "../../apps/r10ph/R10Options.h"
#include "PhFixture.h"
#include "report/Output.h"

namespace norva::reports::ph::test {
namespace {

struct Outcome {
    int status = -1;
    QString out, err;
};

Outcome r10ph(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(R10PH_BINARY), args);
    Outcome o;
    if (!process.waitForFinished(120000)) {
        process.kill();
        return o;
    }
    o.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    o.out = QString::fromUtf8(process.readAllStandardOutput());
    o.err = QString::fromUtf8(process.readAllStandardError());
    return o;
}

class R10phTest : public PhTest {
protected:
    const DemoPlant& plant = DemoPlant::get();
    const QString connection = QString::fromStdString(plant.files.connectionPath);
    const QString linha = QString::number(plant.linha);
    const QString dia = QString::fromStdString(plant.dia);
    QTemporaryDir folder;
};

TEST_F(R10phTest, ListsTheLinesTheUserMayChoose) {
    const Outcome o = r10ph({"--connect", connection, "--list-linhas"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(linha + "\t1\tABATE BOVINOS")) << o.out.toStdString();
}

TEST_F(R10phTest, PdfHoldsEveryHalfCarcassThatTheTablesCount) {
    const QString pdf = folder.filePath("r10.pdf");
    const Outcome o = r10ph({"--connect", connection, "--linha", linha, "--data", dia, "--design", testDesignPath(),
                             "--pdf", pdf, "--verbose"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(pdf)) << o.out.toStdString();
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    const double expected = number(
        "SELECT COUNT(*) FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H, NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,"
        " NORVA_MAT.CAMARA C WHERE H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA"
        " AND H.ID_CAMARA = C.ID_CAMARA AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'"
        " AND H.ID_LINHA_PRODUCAO = " +
        std::to_string(plant.linha) + " AND H.DATA_ABATE = TO_DATE('" + plant.dia + "', 'DD/MM/YYYY')");
    ASSERT_GT(expected, 0);
    EXPECT_EQ(content.count(QStringLiteral("meia")), int(expected));
}

TEST_F(R10phTest, PagesAndArchiveGoWhereTheyAreAsked) {
    const QString pages = folder.filePath("paginas");
    const QString archive = folder.filePath("r10.arquivo");
    const struct {
        const char* option;
        QString target;
        QString expectedFile;
    } cases[] = {
        {"--png", pages, pages + "/R10-1.png"},
        {"--archive", archive, archive},
    };
    for (const auto& c : cases) {
        const Outcome o = r10ph({"--connect", connection, "--linha", linha, "--data", dia, "--design", testDesignPath(),
                                 c.option, c.target});
        EXPECT_EQ(o.status, 0) << c.option << ": " << o.err.toStdString();
        EXPECT_TRUE(QFile::exists(c.expectedFile)) << c.option;
    }
    EXPECT_FALSE(report::readArchive(archive).pages.empty());
}

TEST_F(R10phTest, ExitStatusTellsEmptyDayFromError) {
    const Outcome empty = r10ph({"--connect", connection, "--linha", linha, "--data", "01/01/2001", "--pdf",
                                 folder.filePath("none.pdf"), "--verbose"});
    EXPECT_EQ(empty.status, 3);
    EXPECT_TRUE(empty.out.contains(QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! ")));

    const QString wrongPassword = "SERVER NAME=sqlite:" + QString::fromStdString(plant.files.databasePath) +
                                  "\\nUSER NAME=" + QString::fromStdString(plant.files.summary.userName) +
                                  "\\nPASSWORD=not-the-password";
    const Outcome refused = r10ph({"--connect", wrongPassword, "--list-linhas"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("ORA-01017"))) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("not-the-password")));

    const Outcome badLot = r10ph({"--connect", connection, "--linha", linha, "--data", dia, "--lotes", "5,abc", "--pdf",
                                  folder.filePath("bad.pdf")});
    EXPECT_EQ(badLot.status, 2);
    EXPECT_TRUE(badLot.err.contains(QStringLiteral("'abc'"))) << badLot.err.toStdString();
}

TEST_F(R10phTest, CutTextsAreNamedInPortugueseAndFailTheRunOnlyWithCheckFit) {
    // The R10 design on the demo day: nothing is cut.
    const Outcome whole = r10ph(
        {"--connect", connection, "--linha", linha, "--data", dia, "--pdf", folder.filePath("r10.pdf"), "--check-fit"});
    EXPECT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_FALSE(whole.err.contains(QStringLiteral("texto cortado"))) << whole.err.toStdString();

    // The tests' design with the chamber's description in a 5 mm box.
    QFile source(testDesignPath());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray json = source.readAll();
    const QByteArray wide = R"("field": "DESCRICAO_CAMARA", "left": 22, "top": 0, "width": 100)";
    ASSERT_TRUE(json.contains(wide));
    json.replace(wide, R"("field": "DESCRICAO_CAMARA", "left": 22, "top": 0, "width": 5)");
    QFile narrow(folder.filePath("narrow.json"));
    ASSERT_TRUE(narrow.open(QIODevice::WriteOnly));
    narrow.write(json);
    narrow.close();
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check);
        const QString pdf = folder.filePath(check ? "checked.pdf" : "plain.pdf");
        QStringList args{"--connect", connection, "--linha",         linha,   "--data",
                         dia,         "--design", narrow.fileName(), "--pdf", pdf};
        if (check) args << "--check-fit";
        const Outcome o = r10ph(args);
        EXPECT_EQ(o.status, check ? 4 : 0) << o.err.toStdString();
        EXPECT_TRUE(
            o.err.contains(QStringLiteral("aviso: texto cortado na página 1 (camara, mais largo que a sua caixa")))
            << o.err.toStdString();
        EXPECT_TRUE(QFile::exists(pdf)) << "the report is written all the same";
    }
}

// Every description the report prints made as long as its column allows,
// in capitals, on a copy of the demo plant.
void fillDescriptions(const QString& database) {
    const char* kFill =
        "' CARCACA REFRIGERADA EXPORTACAO MATURACAO HABILITADA QUALIDADE DESTINO CARCACA REFRIGERADA EXPORTACAO "
        "MATURACAO HABILITADA QUALIDADE DESTINO'";
    const std::string fill = kFill;
    const std::string sql = "UPDATE \"NORVA_PCP.LINHA_PRODUCAO\" SET DESCRICAO = substr(DESCRICAO || " + fill +
                            ", 1, 60);"
                            "UPDATE \"NORVA_MAT.CAMARA\" SET DESCRICAO = substr(DESCRICAO || " +
                            fill +
                            ", 1, 40);"
                            "UPDATE \"NORVA_PEC.DESTINO_ABATE\" SET DESCRICAO = substr(DESCRICAO || " +
                            fill +
                            ", 1, 60),"
                            " SIGLA = substr(SIGLA || 'MERCADOEX', 1, 8) || printf('%02d', ID_DESTINO_ABATE % 100);"
                            "UPDATE \"NORVA_PEC.TIPIFICACAO_GADO\" SET MOTIVO_DESCLASSIFICACAO ="
                            " substr(MOTIVO_DESCLASSIFICACAO || " +
                            fill +
                            ", 1, 100) WHERE MOTIVO_DESCLASSIFICACAO IS NOT NULL;"
                            "UPDATE \"NORVA_PEC.MOTIVO_DESCLASSIFICACAO\" SET DESCRICAO = substr(DESCRICAO || " +
                            fill + ", 1, 60);";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

TEST_F(R10phTest, DescriptionsThatFillTheirColumnsStillFitTheirBoxes) {
    const QString database = folder.filePath("cheio.db");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(plant.files.databasePath), database));
    const QString settings = folder.filePath("cheio.settings");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(plant.files.settingsPath), settings));
    QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fillDescriptions(database);
    const QString connectionText = "SERVER NAME=sqlite:" + database +
                                   "\\nUSER NAME=" + QString::fromStdString(plant.files.summary.userName) +
                                   "\\nPASSWORD=" + QString::fromStdString(plant.files.summary.userPassword) +
                                   "\\nDEFAULT COMPANY=" + QString::number(plant.files.summary.defaultCompany);

    for (const char* situacao : {"conforme", "nao-conforme", "todas"}) {
        SCOPED_TRACE(situacao);
        const QString pdf = folder.filePath(QStringLiteral("cheio-%1.pdf").arg(QLatin1String(situacao)));
        const Outcome o = r10ph({"--connect", connectionText, "--linha", linha, "--data", dia, "--situacao", situacao,
                                 "--pdf", pdf, "--check-fit"});
        EXPECT_EQ(o.status, 0) << o.err.toStdString();
        EXPECT_FALSE(o.err.contains(QStringLiteral("texto cortado"))) << o.err.toStdString();
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("EXPORTACAO")))
            << "the long descriptions are the ones printed";
    }
}

TEST(R10phOptions, ArgumentsAndTheirFaults) {
    using r10ph::parseOptions;
    const auto o = parseOptions({"--connect", "c", "--linha", "10", "--data", "15/12/2026", "--situacao",
                                 "nao-conforme", "--assinatura", "responsavel", "--destinos", "CE, MI", "--print"});
    EXPECT_EQ(*o.linha, 10);
    EXPECT_EQ(o.situacao, 1);
    EXPECT_EQ(o.assinatura, 1);
    EXPECT_EQ(o.destinos, (std::vector<std::string>{"CE", " MI"}));
    EXPECT_EQ(o.output, r10ph::R10Options::Output::Print);
    EXPECT_EQ(o.outputPath, "");

    const std::vector<std::vector<std::string>> bad = {
        {"--linha", "10", "--data", "1/1/2020", "--pdf", "x"},                   // no connection
        {"--connect", "c", "--data", "1/1/2020", "--pdf", "x"},                  // no line
        {"--connect", "c", "--linha", "x", "--data", "1/1/2020", "--pdf", "x"},  // line not a number
        {"--connect", "c", "--linha", "1", "--data", "1/1/2020"},                // no output
        {"--connect", "c", "--linha", "1", "--data", "1/1/2020", "--pdf", "x", "--png", "y"},
        {"--connect", "c", "--linha", "1", "--data", "1/1/2020", "--pdf", "x", "--situacao", "algumas"},
        {"--connect", "c", "--bogus", "1"},
    };
    for (const auto& args : bad) EXPECT_THROW(parseOptions(args), r10ph::UsageError) << args.back();
}

// Date words are the machine's local date when the run starts; a range is
// every day from the first to the last, each written out as the form reads it.
TEST(R10phOptions, DatesAsWordsAndRangesOfDays) {
    using r10ph::parseOptions;
    const auto text = [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")).toStdString(); };
    const QDate today = QDate::currentDate();
    EXPECT_EQ(parseOptions({"--connect=c", "--linha=1", "--data=hoje", "--pdf=x"}).data, text(today));
    EXPECT_EQ(parseOptions({"--connect", "c", "--linha", "1", "--data", "ontem", "--pdf", "x"}).data,
              text(today.addDays(-1)));

    const auto range =
        parseOptions({"--connect", "c", "--all-lines", "--out-dir", "d", "--de", "30/12/2026", "--ate=02/01/2027"});
    EXPECT_EQ(range.dias, (std::vector<std::string>{"30/12/2026", "31/12/2026", "01/01/2027", "02/01/2027"}));
    const auto oneDay = parseOptions({"--connect", "c", "--all-lines", "--out-dir", "d", "--de=ontem", "--ate=ontem"});
    EXPECT_EQ(oneDay.dias, (std::vector<std::string>{text(today.addDays(-1))}));

    const struct {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {
        {{"--de", "02/01/2027", "--ate", "01/01/2027"}, "--de 02/01/2027 vem depois de --ate 01/01/2027"},
        {{"--de", "01/01/2026", "--ate", "02/01/2027"}, "abrangem 367 dias; o limite é 366"},
        {{"--de", "01/01/2027"}, "--de DATA --ate DATA"},
        {{"--de", "ontem", "--ate", "hoje", "--data", "hoje"}, "--data não se usa com --de e --ate"},
        {{"--de", "amanha", "--ate", "hoje"}, "--de aceita hoje, ontem ou uma data"},
        {{"--ate", "31/02/2027", "--de", "hoje"}, "--ate aceita hoje, ontem ou uma data"},
    };
    for (const auto& b : bad) {
        std::vector<std::string> args = {"--connect", "c", "--all-lines", "--out-dir", "d"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        try {
            parseOptions(args);
            ADD_FAILURE() << "accepted: " << b.says;
        } catch (const r10ph::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(parseOptions({"--connect", "c", "--linha", "1", "--de", "hoje", "--ate", "hoje", "--pdf", "x"}),
                 r10ph::UsageError);
    // 366 days is the longest range taken.
    EXPECT_EQ(
        parseOptions({"--connect", "c", "--all-lines", "--out-dir", "d", "--de", "01/01/2026", "--ate", "01/01/2027"})
            .dias.size(),
        366u);
}

}  // namespace
}  // namespace norva::reports::ph::test
