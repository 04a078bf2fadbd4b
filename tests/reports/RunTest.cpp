/*
 * Drives the report form inside the test process and compares what a run prepared and printed with
 * counts taken straight from the demo plant's tables. SetUp chooses line and date; a test then
 * changes filters, starts a run to a file or by a button's click, and reads the form's datasets,
 * the report's document, the stored key numbers and the recorded messages. These results belong to
 * the latest run, so a test with several runs saves what it needs in between. Some tests also
 * count the statements sent, or hook into each chamber opening through porAbertura.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "PhFixture.h"
#include "data/U_Global_Library.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "forms/U_Preview7.h"
#include "reports/kit/FiltroMemo.h"
#include "reports/kit/LookupComboBox.h"
#include "reports/kit/SqlResource.h"
#include "reports/ph/DiaR10.h"
#include "reports/ph/RMapaRegistroPHV6Sql.h"

namespace norva::reports::ph::test {
namespace {

using Resultado = TF_RMapaRegistroPHV6::ResultadoExecucao;

// Half carcasses of the line and date that a situation lets through,
// counted straight from the tables.
std::string halvesSql(int64_t linha, const std::string& dia, const std::string& situacao) {
    // The situation is a further condition that starts with " AND", or an empty text for all
    // carcasses. REGISTRO_ABATE is joined so that this condition can test
    // R.RESULTADO_CLASSIFICACAO.
    return "SELECT COUNT(*) FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H, NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,"
           " NORVA_PEC.REGISTRO_ABATE R, NORVA_MAT.CAMARA C"
           " WHERE H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA"
           " AND I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND H.ID_CAMARA = C.ID_CAMARA"
           " AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'"
           " AND H.ID_LINHA_PRODUCAO = " +
           std::to_string(linha) + " AND H.DATA_ABATE = TO_DATE('" + dia + "', 'DD/MM/YYYY')" + situacao;
}

// The order of the members matters: the message recorder is made before the form and destroyed
// after it, so it is there for the form's whole life.
class RunTest : public PhTest {
protected:
    void SetUp() override {
        form.FormShow(&form);
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test runs without
        // a line.
        ASSERT_TRUE(form.escolherLinha(double(plant.linha)));
        form.setDataAbate(date(plant.dia));
    }

    // Each run of a test writes to the same path, so a later PDF takes the place of the earlier
    // one.
    Resultado runToPdf() { return form.executarParaArquivo({SaidaArquivo::Tipo::Pdf, folder.filePath("r10.pdf")}); }

    // (opening, sequence, side) of every half carcass the run prepared, read
    // through the master link as the report reads them.
    std::multiset<std::tuple<int64_t, int64_t, std::string>> preparedHalves() {
        // A multiset keeps duplicates, so a half carcass prepared twice changes the result. Moving
        // the master changes which items the inner loop sees, and the check inside proves that
        // link. Both cursors end behind the last row, so callers go back to first() before they
        // read on.
        std::multiset<std::tuple<int64_t, int64_t, std::string>> halves;
        for (form.cds_Relatorio.first(); !form.cds_Relatorio.eof(); form.cds_Relatorio.next()) {
            const int64_t opening = form.cds_Relatorio.fieldByName("ID_HISTORICO_ABERTURA_CAMARA").asInteger();
            for (form.cds_RelatorioItem.first(); !form.cds_RelatorioItem.eof(); form.cds_RelatorioItem.next()) {
                EXPECT_EQ(form.cds_RelatorioItem.fieldByName("ID_HISTORICO_ABERTURA_CAMARA").asInteger(), opening);
                halves.emplace(opening, form.cds_RelatorioItem.fieldByName("SEQUENCIAL").asInteger(),
                               form.cds_RelatorioItem.fieldByName("BANDA").asString());
            }
        }
        return halves;
    }

    // Counts drawing operations in the finished document, not rows, so it shows what reached the
    // pages. It relies on a design that draws one "meia" per half carcass.
    int printedHalves() {
        int n = 0;
        for (const auto& page : form.ppRelatorio.document().pages)
            for (const auto& op : page.ops)
                if (report::sourceOf(op) == QStringLiteral("meia")) ++n;
        return n;
    }

    const DemoPlant& plant = DemoPlant::get();
    QTemporaryDir folder;
    MessageRecorder messages;
    FormWithTestDesign form;
};

TEST_F(RunTest, ReportHoldsEveryHalfCarcassOfTheDayInSequenceAndSideOrder) {
    ASSERT_EQ(runToPdf(), Resultado::Gerado);
    EXPECT_TRUE(QFile::exists(folder.filePath("r10.pdf")));
    const double expected = number(halvesSql(plant.linha, plant.dia, ""));
    // Rules out an empty day, on which all the counts would agree at 0.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(printedHalves(), int(expected));
    EXPECT_EQ(preparedHalves().size(), size_t(expected));
    // Within one opening: by sequence, then A before B.
    form.cds_Relatorio.first();
    // The start value lies below any sequence from 0 up, so the first row passes. Pairs compare by
    // sequence and then by side: (5, A) < (5, B) < (6, A). The strict comparison also rejects a
    // row that appears twice.
    std::pair<int64_t, std::string> previous{-1, ""};
    for (form.cds_RelatorioItem.first(); !form.cds_RelatorioItem.eof(); form.cds_RelatorioItem.next()) {
        const std::pair<int64_t, std::string> now{form.cds_RelatorioItem.fieldByName("SEQUENCIAL").asInteger(),
                                                  form.cds_RelatorioItem.fieldByName("BANDA").asString()};
        EXPECT_LT(previous, now);
        previous = now;
    }
    EXPECT_TRUE(keyNumbers(8).empty());  // key 8 is the layout's; the run starts it empty
}

TEST_F(RunTest, VisualizaShowsTheReportInThePreviewOwnedByTheForm) {
    QWidget* owner = nullptr;
    size_t pages = 0;
    // Looks for the modal preview every 20 ms, up to 100 times, about two seconds in all. It is a
    // std::function so that it can name itself; tries is captured by value because each pending
    // timer needs its own number.
    std::function<void(int)> closePreview = [&](int tries) {
        auto* preview = qobject_cast<forms::TCF_Preview7*>(QApplication::activeModalWidget());
        if (!preview && tries < 100) {
            QTimer::singleShot(20, &form, [&, tries] { closePreview(tries + 1); });
            return;
        }
        ASSERT_NE(preview, nullptr) << "no preview window came up";
        owner = preview->parentWidget();
        // The pages are counted while the preview is still open; reject() then ends its modal loop
        // and lets the click return.
        pages = form.ppRelatorio.document().pages.size();
        preview->reject();
    };
    // Must be queued before the click, which does not return until the preview is closed. The
    // timer fires once an event loop is running.
    QTimer::singleShot(0, &form, [&] { closePreview(0); });
    form.B_Visualiza()->click();
    EXPECT_EQ(owner, &form);
    EXPECT_GT(pages, 0u);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form.ultimaExecucao(), Resultado::Gerado);
}

// An empty day is a result, not an error: one information message, no file, and an item dataset
// that was never opened.
TEST_F(RunTest, EmptyDayTellsTheUserAndProducesNothing) {
    form.setDataAbate(date("01/01/2001"));
    EXPECT_EQ(runToPdf(), Resultado::SemMapeamento);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! "));
    EXPECT_EQ(messages.shown[0].icon, forms::MessageIcon::Information);
    EXPECT_FALSE(QFile::exists(folder.filePath("r10.pdf")));
    EXPECT_FALSE(form.cds_RelatorioItem.active());
}

// Two different gaps end the same way, each with a message of its own, hence two in total. The
// date is put back before the line is cleared, so the second run lacks only the line.
TEST_F(RunTest, EmptyDateOrNoLineEndAsAnEmptyDay) {
    form.setDataAbate(std::nullopt);
    EXPECT_EQ(runToPdf(), Resultado::SemMapeamento);
    form.setDataAbate(date(plant.dia));
    form.DBLookupComboBoxLinha->setCurrentIndex(-1);
    EXPECT_EQ(runToPdf(), Resultado::SemMapeamento);
    EXPECT_EQ(messages.shown.size(), 2u);
}

// A writer of the day after a printed run takes the totals and legends the
// pages read: the same day as a run that printed nothing reads through the
// band handlers, and not one statement more. The report's own design, whose
// bands read them.
TEST_F(RunTest, DayReadAfterPrintingSendsNothingAndEqualsTheDayOfADataOnlyRun) {
    TF_RMapaRegistroPHV6 real;
    real.FormShow(&real);
    ASSERT_TRUE(real.escolherLinha(double(plant.linha)));
    real.DBLookupComboBoxLinhaCloseUp(&real);
    real.setDataAbate(date(plant.dia));

    // The run without pages comes first and gives the day to compare with. It takes no path, as it
    // writes no file.
    ASSERT_EQ(real.executarParaArquivo({SaidaArquivo::Tipo::Dados, {}}), Resultado::Gerado);
    const DiaR10 semPaginas = lerDiaDoRelatorio(real);
    // Without these two checks, two empty days would count as equal.
    ASSERT_GT(semPaginas.aberturas.size(), 1u);
    ASSERT_GT(semPaginas.total, 0);

    ASSERT_EQ(real.executarParaArquivo({SaidaArquivo::Tipo::Pdf, folder.filePath("real.pdf")}), Resultado::Gerado);
    // Taken after the printed run and right before the day is read, so the difference holds only
    // what that reading sends.
    const long long enviadas = statementsSent();
    const DiaR10 impresso = lerDiaDoRelatorio(real);
    EXPECT_EQ(statementsSent(), enviadas);
    EXPECT_TRUE(impresso == semPaginas);

    // A later run without pages forgets the printed run's summaries.
    real.setRgSituacaoItemIndex(0);
    ASSERT_EQ(real.executarParaArquivo({SaidaArquivo::Tipo::Dados, {}}), Resultado::Gerado);
    EXPECT_LT(lerDiaDoRelatorio(real).total, impresso.total);
}

// The second date runs on the same form, so rows or pages left over from the first would show in
// the count or in DATA_ABATE.
TEST_F(RunTest, TwoRunsInARowEachReportTheirOwnDay) {
    for (const std::string& dia : {plant.dia, plant.outroDia}) {
        form.setDataAbate(date(dia));
        ASSERT_EQ(runToPdf(), Resultado::Gerado) << dia;
        EXPECT_EQ(printedHalves(), int(number(halvesSql(plant.linha, dia, "")))) << dia;
        for (form.cds_Relatorio.first(); !form.cds_Relatorio.eof(); form.cds_Relatorio.next())
            EXPECT_EQ(form.cds_Relatorio.fieldByName("DATA_ABATE").asDateTime().toDateText(), dia);
    }
}

TEST_F(RunTest, SituationFiltersByCarcassClassification) {
    // The numbers are the indexes of the form's situation choice. In SQL a comparison with NULL is
    // not true, so 0 and 1 together give fewer half carcasses than 2.
    const struct {
        int situacao;
        const char* condition;
    } cases[] = {
        {0, " AND R.RESULTADO_CLASSIFICACAO = 'EX'"},
        {1, " AND R.RESULTADO_CLASSIFICACAO <> 'EX'"},  // unclassified carcasses pass neither
        {2, ""},
    };
    // Without unclassified carcasses, the test could not notice a form that wrongly counted them
    // under situation 0 or 1.
    ASSERT_GT(number(halvesSql(plant.linha, plant.dia, " AND R.RESULTADO_CLASSIFICACAO IS NULL")), 0)
        << "the demo day needs unclassified carcasses";
    for (const auto& c : cases) {
        form.setRgSituacaoItemIndex(c.situacao);
        ASSERT_EQ(runToPdf(), Resultado::Gerado);
        EXPECT_EQ(printedHalves(), int(number(halvesSql(plant.linha, plant.dia, c.condition))))
            << "situation " << c.situacao;
    }
}

TEST_F(RunTest, NonNumericLotLineStopsTheRunAndTheFormStaysUsable) {
    form.edtLote->setPlainText("5\nabc");
    form.B_Imprime()->click();  // through the guard, as the user's click
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, forms::MessageIcon::Error);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("'abc'")));
    // The lots are stored line by line: 5 is already in key 4 when abc stops the run, and it stays
    // there. The master query has not been opened by then.
    EXPECT_EQ(keyNumbers(4), std::vector<double>{5});
    EXPECT_FALSE(form.cds_Relatorio.active());

    // The same form must complete a normal run although the stopped one left its lot behind.
    form.edtLote->setPlainText("");
    EXPECT_EQ(runToPdf(), Resultado::Gerado);
}

// The filter values are read from an earlier run's rows, so they are sure to match something. Each
// must be saved before the next run replaces those rows.
TEST_F(RunTest, LotAndChamberFiltersNarrowTheReport) {
    ASSERT_EQ(runToPdf(), Resultado::Gerado);
    form.cds_Relatorio.first();
    form.cds_RelatorioItem.first();
    const std::string firstLot = form.cds_RelatorioItem.fieldByName("LOTE").asString();
    form.edtLote->setPlainText(QString::fromStdString(firstLot));
    ASSERT_EQ(runToPdf(), Resultado::Gerado);
    for (form.cds_Relatorio.first(); !form.cds_Relatorio.eof(); form.cds_Relatorio.next())
        for (form.cds_RelatorioItem.first(); !form.cds_RelatorioItem.eof(); form.cds_RelatorioItem.next())
            EXPECT_EQ(form.cds_RelatorioItem.fieldByName("LOTE").asString(), firstLot);
    EXPECT_EQ(form.listaLoteFiltro, QString::fromStdString(firstLot));

    // The lot filter is lifted first, so that the chamber filter alone narrows the last run. The
    // chamber still comes from the rows of the lot's run.
    form.edtLote->setPlainText("");
    form.cds_Relatorio.first();
    const std::string chamber = form.cds_Relatorio.fieldByName("CODIGO_CAMARA").asString();
    form.edtCamara->setPlainText(QString::fromStdString(chamber));
    ASSERT_EQ(runToPdf(), Resultado::Gerado);
    for (form.cds_Relatorio.first(); !form.cds_Relatorio.eof(); form.cds_Relatorio.next())
        EXPECT_EQ(form.cds_Relatorio.fieldByName("CODIGO_CAMARA").asString(), chamber);
}

TEST_F(RunTest, SplitOpeningListsGiveTheSameHalves) {
    ASSERT_EQ(runToPdf(), Resultado::Gerado);
    const auto whole = preparedHalves();
    // With more than two openings, a limit of two ids per list forces at least two IN groups
    // joined by OR.
    ASSERT_GT(form.cds_Relatorio.recordCount(), 2);
    form.setLimiteListaIn(2);
    ASSERT_EQ(runToPdf(), Resultado::Gerado);
    // Would fail if a half carcass were lost or read twice where one list ends and the next
    // begins.
    EXPECT_EQ(preparedHalves(), whole);
    const std::string text = form.Q_RelatorioItem.text();
    EXPECT_NE(text.find(" OR I.ID_HISTORICO_ABERTURA_CAMARA IN ("), std::string::npos);
    EXPECT_NE(text.find(" OR H.ID_CAMARA IN ("), std::string::npos);
}

// The anomaly query's rows, read here on their own: the codes of every
// passing half carcass and its destination.
void expectedAnomalies(TF_RMapaRegistroPHV6& form, std::set<std::string>& siglas,
                       std::map<std::string, double>& codes) {
    // Binds the form's current choices and filter flags, so it belongs after a run. Line and date
    // are dereferenced unchecked and must be set.
    db::Query q(&data::Global_Library->DBXConnection);
    q.setSql(kit::lerSql(sql::recurso("Q_Anomalias")));
    q.setAsFloat("ID_LINHA_PRODUCAO", *form.linhaEscolhida());
    q.setAsDate("DATA_ABATE", *form.dataAbate());
    q.setAsInteger("SITUACAO", form.rgSituacaoItemIndex());
    q.setAsInteger("FILTRARCAMARA", form.filtrarCamara);
    q.setAsInteger("FILTRARPROCEDENCIA", form.filtrarProcedencia);
    q.setAsInteger("FILTRARLOTE", form.filtrarLote);
    q.open();
    for (; !q.eof(); q.next()) {
        siglas.insert(q.fieldByName("SIGLA").asString());
        // Counts each code as often as it occurs and skips blank parts: "3, 7,,3" adds 2 to code 3
        // and 1 to code 7. A row without codes still adds its SIGLA above.
        for (const QString& code : QString::fromStdString(q.fieldByName("ANOMALIAS").asString()).split(','))
            if (!code.trimmed().isEmpty()) codes[code.trimmed().toStdString()] += 1;
    }
}

TEST_F(RunTest, AnomalyCollectionRebuildsKeys5And6ForTheWholeRun) {
    ASSERT_EQ(runToPdf(), Resultado::Gerado);
    std::set<std::string> siglas;
    std::map<std::string, double> codes;
    expectedAnomalies(form, siglas, codes);
    ASSERT_FALSE(codes.empty()) << "the demo day needs anomalies";

    // Repeated calls must replace the key rows, not add to them; otherwise the second call would
    // show doubled sums.
    for (int call = 0; call < 3; ++call) {
        form.CarregarAnomalias();
        const auto key5 = keyTexts(5);
        EXPECT_EQ(std::set<std::string>(key5.begin(), key5.end()), siglas);
        db::Query q(&data::Global_Library->DBXConnection);
        // Summed per code, so it does not matter over how many rows a code's count is spread.
        q.setText("SELECT CARACTER, SUM(NUMERO) FROM NORVA.CLAUSULA_IN WHERE CHAVE = 6 GROUP BY CARACTER");
        q.open();
        std::map<std::string, double> stored;
        for (; !q.eof(); q.next()) stored[q.field(0).asString()] = q.field(1).asFloat();
        EXPECT_EQ(stored, codes) << "call " << call;
    }
    // The reasons' legend adds the counts up per known reason.
    form.cdsLegendaAnomalias.close();
    form.cdsLegendaAnomalias.open();
    ASSERT_FALSE(form.cdsLegendaAnomalias.isEmpty());
    // A reason that no carcass has is missing from codes, where the lookup then yields 0, so its
    // QTDE must be 0 too.
    for (; !form.cdsLegendaAnomalias.eof(); form.cdsLegendaAnomalias.next())
        EXPECT_EQ(form.cdsLegendaAnomalias.fieldByName("QTDE").asFloat(),
                  codes[form.cdsLegendaAnomalias.fieldByName("CODIGO").asString()]);
}

TEST_F(RunTest, StatementsOfARunDoNotGrowWithItsHalfCarcasses) {
    // The layout asks for the anomaly lists once per chamber opening.
    int openings = 0;
    form.porAbertura = [&] {
        ++openings;
        form.CarregarAnomalias();
    };
    const long long before = statementsSent();
    ASSERT_EQ(runToPdf(), Resultado::Gerado);
    // The difference is fixed before the next line sends a query of its own.
    const long long sent = statementsSent() - before;
    const double halves = number(halvesSql(plant.linha, plant.dia, ""));
    ASSERT_GT(openings, 2);
    // Keys 2-4 and 8 cleared, master, items, anomalies once, then per opening
    // two clears and two inserts.
    EXPECT_LE(sent, 8 + 4 * openings) << halves << " half carcasses";

    // The anomalies were already read during the run, so one more call may send only its two
    // clears and two inserts.
    const long long again = statementsSent();
    form.CarregarAnomalias();
    EXPECT_LE(statementsSent() - again, 4);
}

// The failing query runs inside the layout, through the hook for each opening. Its DbError must
// come out of the run with the ORA code intact; a run that returns normally reaches FAIL.
TEST_F(RunTest, DatabaseErrorMidReportReachesTheCallerAndTheFormStaysUsable) {
    form.porAbertura = [] {
        db::Query q(&data::Global_Library->DBXConnection);
        q.setText("SELECT * FROM NORVA_PEC.TABELA_QUE_NAO_EXISTE");
        q.open();
    };
    try {
        runToPdf();
        FAIL() << "the error was lost";
    } catch (const db::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-00942"), std::string::npos) << e.what();
    }
    // Takes the hook out again, so the second run shows whether the broken one left the form in a
    // usable state.
    form.porAbertura = nullptr;
    EXPECT_EQ(runToPdf(), Resultado::Gerado);
}

// Each of the 5000 lines becomes a row of key 2. The run still finds data, because chambers of the
// demo day have codes between 1 and 5000.
TEST_F(RunTest, HugeChamberMemoRunsWithoutTrouble) {
    QStringList lines;
    for (int i = 1; i <= 5000; ++i) lines << QString::number(i);
    form.edtCamara->setPlainText(lines.join('\n'));
    EXPECT_EQ(runToPdf(), Resultado::Gerado);
    EXPECT_EQ(keyNumbers(2).size(), 5000u);
    EXPECT_EQ(form.filtrarCamara, 1);
}

}  // namespace
}  // namespace norva::reports::ph::test
