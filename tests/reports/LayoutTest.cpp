// The R10 report as it is printed: the design file and the form's band
// handlers, run on a demo day and read from the page model (and once from
// the PDF's text).

#include <map>
#include <set>

#include <QDate>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>

#include "LayoutFixture.h"
#include "data/U_Global_Library.h"
#include "db/Query.h"

namespace norva::reports::ph::layouttest {
namespace {

const QString kTodas = QStringLiteral("<Todas>");
constexpr QRgb kVermelho = 0xffff0000;
constexpr QRgb kBranco = 0xffffffff;
constexpr QRgb kPreto = 0xff000000;

int valor(const QString& texto) { return texto.trimmed().isEmpty() ? 0 : texto.trimmed().toInt(); }

int soma(const QStringList& textos) {
    int total = 0;
    for (const QString& t : textos) total += valor(t);
    return total;
}

bool temItens(const report::Page& page) { return temBanda(page, QStringLiteral("ppDetailBand5")); }

// Half carcasses of the line and date of every situation, counted straight
// from the tables the report reads.
double meiasCarcacasDoDia(int64_t linha, const std::string& dia) {
    return LayoutTest::numero(
        "SELECT COUNT(*) FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H, NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,"
        " NORVA_MAT.CAMARA C WHERE H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA"
        " AND H.ID_CAMARA = C.ID_CAMARA AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'"
        " AND H.ID_LINHA_PRODUCAO = " +
        std::to_string(linha) + " AND H.DATA_ABATE = TO_DATE('" + dia + "', 'DD/MM/YYYY')");
}

// --- Page header ---------------------------------------------------------------------

struct Filtro {
    const char* nome;
    const char* destinos;
    const char* lotes;
    const char* camaras;
    const char* textoDestinos;
    const char* textoLotes;
    const char* textoCamaras;
};

void PrintTo(const Filtro& f, std::ostream* os) { *os << f.nome; }

// The day printed with the filter's memos filled in as a clerk types them.
report::Document gerarComFiltros(const Filtro& f) {
    auto form = LayoutTest::novoFormulario();
    form->edtDestinos->setPlainText(QString::fromUtf8(f.destinos));
    form->edtLote->setPlainText(QString::fromUtf8(f.lotes));
    form->edtCamara->setPlainText(QString::fromUtf8(f.camaras));
    return LayoutTest::gerar(*form);
}

class PageHeader : public LayoutTest, public ::testing::WithParamInterface<Filtro> {};

TEST_P(PageHeader, PrintsTheFilterTextsOnEveryPage) {
    const Filtro& f = GetParam();
    const report::Document doc = gerarComFiltros(f);

    ASSERT_GT(doc.pages.size(), 1u);
    for (const report::Page& page : doc.pages) {
        EXPECT_EQ(textos(page, QStringLiteral("ppLblProcedencia")), QStringList{QString::fromUtf8(f.textoDestinos)});
        EXPECT_EQ(textos(page, QStringLiteral("ppLblLote")), QStringList{QString::fromUtf8(f.textoLotes)});
        EXPECT_EQ(textos(page, QStringLiteral("ppLblCamara")), QStringList{QString::fromUtf8(f.textoCamaras)});
        EXPECT_EQ(textos(page, QStringLiteral("ppDBText6")), QStringList{QStringLiteral("ABATE BOVINOS - LINHA 1")});
        EXPECT_EQ(textos(page, QStringLiteral("ppDBText10")), QStringList{QString::fromStdString(planta().dia)});
        EXPECT_EQ(textos(page, QStringLiteral("ppDBText15")), QStringList{QStringLiteral("Todas")});
        EXPECT_TRUE(textos(page, QStringLiteral("ppDBText21"))
                        .value(0)
                        .startsWith(QStringLiteral("Serviço de Inspeção Federal - ")));
        bool logo = false;
        for (const report::DrawOp& op : page.ops)
            logo = logo || (std::holds_alternative<report::ImageOp>(op) && report::sourceOf(op) == "ppImage1");
        EXPECT_TRUE(logo) << "the company's logo is missing";
    }
}

TEST_F(LayoutTest, LogoIsAskedForOncePerForm) {
    auto logoNasPaginas = [](const report::Document& doc) {
        int paginas = 0;
        for (const report::Page& page : doc.pages)
            for (const report::DrawOp& op : page.ops)
                if (std::holds_alternative<report::ImageOp>(op) && report::sourceOf(op) == "ppImage1") {
                    ++paginas;
                    break;
                }
        return paginas;
    };
    auto form = novoFormulario();
    const report::Document primeira = gerar(*form);
    EXPECT_EQ(logoNasPaginas(primeira), int(primeira.pages.size()));

    // Had the second run asked again, the picture would be back.
    form->ppRelatorio.design().element(QStringLiteral("ppImage1"))->image = QImage();
    EXPECT_EQ(logoNasPaginas(gerar(*form)), 0);
    auto outro = novoFormulario();
    EXPECT_EQ(logoNasPaginas(gerar(*outro)), int(primeira.pages.size()));
}

TEST_F(LayoutTest, DatabaseErrorInABandEndsTheRun) {
    auto form = novoFormulario();
    form->Q_Lotes.setText(
        "SELECT LOTE FROM NORVA_PEC.TABELA_QUE_NAO_EXISTE WHERE :Id_Historico_Abertura_Camara = 1"
        " AND :id_camara = 1 AND :SITUACAO = 1 AND :FILTRARPROCEDENCIA = 1 AND :FILTRARLOTE = 1");
    try {
        gerar(*form);
        ADD_FAILURE() << "the run went on past the failed lot list";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-00942"), std::string::npos) << e.what();
    }
}

TEST_F(LayoutTest, ChamberFilterPrintsOnlyTheChambersListed) {
    auto form = novoFormulario();
    form->edtCamara->setPlainText(QStringLiteral("101\n103"));
    const report::Document doc = gerar(*form);
    const QStringList camaras = textos(doc, QStringLiteral("ppDBText8"));
    const std::set<QString> distintas(camaras.begin(), camaras.end());
    EXPECT_EQ(distintas, (std::set<QString>{QStringLiteral("1 - CÂMARA RESFRIAMENTO 01"),
                                            QStringLiteral("3 - CÂMARA MATURAÇÃO 03")}));
}

INSTANTIATE_TEST_SUITE_P(Filtros, PageHeader,
                         ::testing::Values(Filtro{"SemFiltros", "", "", "", "<Todas>", "<Todas>", "<Todas>"},
                                           Filtro{"ListasDigitadas", "ME\nMI\nCHINA", "2\n3", "101\n102",
                                                  "ME, MI, CHINA", "2, 3", "101, 102"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// --- Chamber groups ------------------------------------------------------------------

TEST_F(LayoutTest, EachChamberStartsItsOwnPagesAndRepeatsItsHeader) {
    const report::Document& doc = padrao();
    QStringList ordem;  // chambers in the order their pages come
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const report::Page& page = doc.pages[p];
        const QStringList cabecalhos = textos(page, QStringLiteral("ppDBText8"));
        if (!temItens(page)) continue;
        ASSERT_EQ(cabecalhos.size(), 1) << "page " << p + 1 << " must open with exactly one chamber header";
        if (ordem.isEmpty() || ordem.back() != cabecalhos[0]) {
            EXPECT_FALSE(ordem.contains(cabecalhos[0])) << "a chamber came back after another";
            ordem << cabecalhos[0];
        }
        // The lot list of the header names every lot of the rows below it,
        // once each and in ascending order.
        const QStringList lotes = textos(page, QStringLiteral("ppDBText18"));
        std::vector<int> numeros;
        for (const QString& l : lotes) numeros.push_back(l.toInt());
        EXPECT_TRUE(std::is_sorted(numeros.begin(), numeros.end()));
        EXPECT_EQ(std::set<int>(numeros.begin(), numeros.end()).size(), numeros.size());
        for (const QString& lote : textos(page, QStringLiteral("ppItemText1")))
            EXPECT_TRUE(lotes.contains(lote)) << "lot " << lote.toStdString() << " missing from the header";
    }
    EXPECT_EQ(ordem,
              (QStringList{QStringLiteral("1 - CÂMARA RESFRIAMENTO 01"), QStringLiteral("2 - CÂMARA RESFRIAMENTO 02"),
                           QStringLiteral("3 - CÂMARA MATURAÇÃO 03")}));

    // The maturation chamber says so in its black box, in white; its
    // still-open opening has no closing date and no hours.
    for (const report::Page& page : doc.pages) {
        const report::TextOp* maturacao = primeiroTexto(page, QStringLiteral("ppDBText5"));
        if (!maturacao) continue;
        EXPECT_EQ(maturacao->color, kBranco);
        const bool camara3 = textos(page, QStringLiteral("ppDBText8")).value(0).startsWith(QLatin1String("3 -"));
        EXPECT_EQ(maturacao->text, camara3 ? QStringLiteral("MATURAÇÃO") : QStringLiteral("SEM MATURAÇÃO"));
        const QString horas = textos(page, QStringLiteral("ppDBText7")).value(0);
        EXPECT_EQ(horas.isEmpty(), camara3);
        if (!camara3) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+:\\d\\d$")).match(horas).hasMatch())
                << horas.toStdString();
        }
    }
}

TEST_F(LayoutTest, HeaderShowsTheOpeningsDatesAndHeadCount) {
    auto form = novoFormulario();
    const report::Document doc = gerar(*form);
    const report::Page& primeira = doc.pages.front();
    form->cds_Relatorio.first();
    auto quando = [&](const char* campo) {
        const db::DateTime d = form->cds_Relatorio.fieldByName(campo).asDateTime();
        int y, mo, dd, h, mi, s, ms;
        d.toParts(y, mo, dd, h, mi, s, ms);
        return QDateTime(QDate(y, mo, dd), QTime(h, mi, s)).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    };
    EXPECT_EQ(textos(primeira, QStringLiteral("ppDBText3")), QStringList{quando("DATA_ABERTURA_CAMARA")});
    EXPECT_EQ(textos(primeira, QStringLiteral("ppDBText2")), QStringList{quando("DATA_FECHAMENTO_CAMARA")});
    EXPECT_EQ(textos(primeira, QStringLiteral("ppDBText19")), QStringList{quando("DATA_INICIO_COLETA")});
    EXPECT_EQ(textos(primeira, QStringLiteral("ppDBText20")), QStringList{quando("DATA_FIM_COLETA")});
    EXPECT_EQ(textos(primeira, QStringLiteral("ppDBText7")),
              QStringList{QString::fromStdString(form->cds_Relatorio.fieldByName("TOTAL_HORAS").asString())});
    EXPECT_EQ(valor(textos(primeira, QStringLiteral("ppDBText17")).value(0)),
              form->cds_Relatorio.fieldByName("TOTAL_CABECAS_CAMARA").asInteger());
}

// Each row's opening as the tables hold it: lot, sequence and band to the
// opening's Abertura as the header prints it.
std::map<QString, QString> aberturaDeCadaMeia(int64_t linha, const std::string& dia) {
    db::Query q(&data::Global_Library->DBXConnection);
    q.setText(
        "SELECT L.SEQUENCIA, R.SEQUENCIA_ABATE, DECODE(I.BANDA, 1, 'A', 'B') BANDA,"
        " TO_CHAR(H.DATA_ABERTURA_CAMARA, 'DD/MM/YYYY HH24:MI:SS') ABERTURA"
        " FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H, NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,"
        " NORVA_PEC.REGISTRO_ABATE R, NORVA_PEC.LOTE_ABATE L"
        " WHERE H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA"
        " AND I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE"
        " AND H.ID_LINHA_PRODUCAO = " +
        std::to_string(linha) + " AND H.DATA_ABATE = TO_DATE('" + dia + "', 'DD/MM/YYYY')");
    q.open();
    std::map<QString, QString> abertura;
    for (; !q.eof(); q.next())
        abertura[QString::fromStdString(q.field(0).asString() + "/" + q.field(1).asString() + "/" +
                                        q.field(2).asString())] = QString::fromStdString(q.field(3).asString());
    return abertura;
}

class OpeningHeaders : public LayoutTest, public ::testing::WithParamInterface<Filtro> {};

// A chamber's later openings start mid-page: each under a header of its own,
// so no pH value is read against another opening's times.
TEST_P(OpeningHeaders, EveryHalfCarcassStandsUnderItsOwnOpeningsHeader) {
    const Filtro& f = GetParam();
    const report::Document doc = gerarComFiltros(f);
    const auto abertura = aberturaDeCadaMeia(planta().linha, planta().dia);
    const std::vector<LinhaItem> linhas = linhasDaTabela(doc);
    ASSERT_FALSE(linhas.empty());
    for (const LinhaItem& linha : linhas) {
        const report::Page& page = doc.pages[size_t(linha.pagina - 1)];
        const report::TextOp* acima = nullptr;  // the last Abertura printed above the row
        for (const report::DrawOp& op : page.ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->source == QLatin1String("ppDBText3") &&
                                                                  t->box.top() < linha.caixa.top() &&
                                                                  (!acima || t->box.top() > acima->box.top()))
                acima = t;
        ASSERT_NE(acima, nullptr) << "page " << linha.pagina << ": a row under no opening's header";
        const QString chave = linha.lote + "/" + linha.sequencial + "/" + linha.banda;
        ASSERT_TRUE(abertura.count(chave)) << chave.toStdString();
        EXPECT_EQ(acima->text, abertura.at(chave))
            << "page " << linha.pagina << ": half " << chave.toStdString() << " under another opening";
    }
}

INSTANTIATE_TEST_SUITE_P(ComESemFiltros, OpeningHeaders,
                         ::testing::Values(Filtro{"SemFiltros", "", "", "", "", "", ""},
                                           Filtro{"LotesEDestinos", "ME\nCHINA", "1\n3", "", "", "", ""},
                                           Filtro{"Camaras", "", "", "101\n103", "", "", ""}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A company without a parameters row still has its half carcasses listed,
// with both bands disqualified together as the totals count them: rows and
// totals tell the same day.
TEST_F(LayoutTest, ACompanyWithoutParametersPrintsEveryHalfItsTotalsCount) {
    const auto linha =
        int64_t(numero("SELECT MIN(L.ID_LINHA_PRODUCAO) FROM NORVA_PCP.LINHA_PRODUCAO L WHERE NOT EXISTS"
                       " (SELECT 1 FROM NORVA_PEC.PARAMETROS P WHERE P.CODIGO_EMPRESA = L.CODIGO_EMPRESA)"));
    ASSERT_GT(linha, 0) << "the demo plant has a company without parameters";
    const int meias = int(meiasCarcacasDoDia(linha, planta().dia));
    ASSERT_GT(meias, 0);
    auto form = novoFormulario();
    ASSERT_TRUE(form->escolherLinha(double(linha)));
    form->DBLookupComboBoxLinhaCloseUp(form.get());
    const report::Document doc = gerar(*form);
    EXPECT_EQ(int(linhasDaTabela(doc).size()), meias);
    EXPECT_EQ(soma(textos(doc, QStringLiteral("ppDBCalc1"))), meias);
    EXPECT_EQ(valor(textos(doc, QStringLiteral("ppDBText31")).value(0)), meias);
}

// --- Half-carcass table ---------------------------------------------------------------

TEST_F(LayoutTest, HalfCarcassTableFillsColumnsDownThenAcrossInSlaughterOrder) {
    auto form = novoFormulario();
    const report::Document doc = gerar(*form);

    // What the report should list, opening after opening.
    QStringList esperado;
    for (form->cds_Relatorio.first(); !form->cds_Relatorio.eof(); form->cds_Relatorio.next()) {
        db::ClientDataSet& itens = form->cds_RelatorioItem;
        for (itens.first(); !itens.eof(); itens.next())
            esperado << QString::fromStdString(itens.fieldByName("SEQUENCIAL").asString() + "-" +
                                               itens.fieldByName("BANDA").asString());
    }
    const std::vector<LinhaItem> linhas = linhasDaTabela(doc);
    QStringList impresso;
    for (const LinhaItem& l : linhas) impresso << l.sequencial + QLatin1Char('-') + l.banda;
    EXPECT_EQ(impresso, esperado);

    // Down the left column, then down the right one, each opened by the
    // column header.
    int voltasAoTopo = 0;
    for (size_t i = 1; i < linhas.size(); ++i) {
        const LinhaItem& a = linhas[i - 1];
        const LinhaItem& b = linhas[i];
        if (a.pagina != b.pagina) continue;
        if (a.coluna == b.coluna) {
            EXPECT_GT(b.caixa.top(), a.caixa.top()) << "row " << i;
            EXPECT_EQ(b.caixa.left(), a.caixa.left()) << "row " << i;
        } else if (b.coluna == 1) {
            // The right column starts once the left one is full: back up.
            EXPECT_LT(b.caixa.top(), a.caixa.top()) << "row " << i;
            ++voltasAoTopo;
        }
    }
    EXPECT_GT(voltasAoTopo, 0);
    for (const LinhaItem& l : linhas) {
        const report::Page& page = doc.pages[size_t(l.pagina - 1)];
        bool cabecalho = false;
        for (const report::DrawOp& op : page.ops)
            if (report::sourceOf(op) == "ppCabLabel1") {
                const QRect caixa = report::boundsOf(op);
                cabecalho =
                    cabecalho || (caixa.bottom() <= l.caixa.top() && std::abs(caixa.left() - l.caixa.left()) < 200);
            }
        ASSERT_TRUE(cabecalho) << "no column header above row " << l.sequencial.toStdString() << " on page "
                               << l.pagina;
    }
}

TEST_F(LayoutTest, ConformeParaIsWhiteOnRedExactlyWhereTheHalfHasAnomalies) {
    const std::vector<LinhaItem> linhas = linhasDaTabela(padrao());
    int vermelhas = 0, brancasAposVermelha = 0;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaItem& l = linhas[i];
        const bool anomalia = !l.anomalias.trimmed().isEmpty();
        EXPECT_EQ(l.fundoConformePara, anomalia ? kVermelho : kBranco)
            << l.sequencial.toStdString() << l.banda.toStdString();
        EXPECT_EQ(l.corConformePara, anomalia ? kBranco : kPreto)
            << l.sequencial.toStdString() << l.banda.toStdString();
        vermelhas += anomalia;
        brancasAposVermelha += !anomalia && i > 0 && !linhas[i - 1].anomalias.trimmed().isEmpty();
    }
    EXPECT_GT(vermelhas, 0);
    EXPECT_GT(brancasAposVermelha, 0) << "the demo day should hold a clean half right after a disqualified one";
}

// --- Per-chamber totals and legends -------------------------------------------------------

TEST_F(LayoutTest, OpeningTotalsCountHalfCarcassesAndTheLegendFollowsMaturation) {
    const report::Document& doc = padrao();
    QStringList camaras;     // headers in order of the footers that follow them
    std::vector<int> somas;  // ppDBCalc1 per footer
    QStringList cabecalhoAtual;
    for (const report::Page& page : doc.pages) {
        if (const QStringList c = textos(page, QStringLiteral("ppDBText8")); !c.isEmpty()) cabecalhoAtual = c;
        const QStringList calc = textos(page, QStringLiteral("ppDBCalc1"));
        if (calc.isEmpty()) continue;
        ASSERT_EQ(calc.size(), 1);
        EXPECT_EQ(valor(calc[0]), soma(textos(page, QStringLiteral("ppDBText4"))));
        camaras << cabecalhoAtual.value(0);
        somas.push_back(valor(calc[0]));
        // The legend's heading tells which range it lists.
        const bool maturacao = camaras.back().startsWith(QLatin1String("3 -"));
        EXPECT_EQ(textos(page, QStringLiteral("ppDBText16")),
                  QStringList{maturacao ? QStringLiteral("pH Aceito Maturacao") : QStringLiteral("pH Aceito")});
        EXPECT_FALSE(textos(page, QStringLiteral("ppDBText13")).isEmpty());
    }
    ASSERT_EQ(camaras,
              (QStringList{QStringLiteral("1 - CÂMARA RESFRIAMENTO 01"), QStringLiteral("1 - CÂMARA RESFRIAMENTO 01"),
                           QStringLiteral("2 - CÂMARA RESFRIAMENTO 02"), QStringLiteral("3 - CÂMARA MATURAÇÃO 03")}))
        << "one totals block per opening, after its table (the first chamber has two)";

    // A chamber of one opening (all but the first) counts two halves for
    // every head its header announces.
    for (size_t i = 2; i < somas.size(); ++i) {
        int cabecas = 0;
        for (const report::Page& page : doc.pages)
            if (textos(page, QStringLiteral("ppDBText8")).value(0) == camaras[int(i)])
                cabecas = valor(textos(page, QStringLiteral("ppDBText17")).value(0));
        EXPECT_EQ(somas[i], 2 * cabecas) << camaras[int(i)].toStdString();
    }
}

TEST_F(LayoutTest, GeneralLegendGathersEveryChamberLegendOnceInAlphabeticalOrder) {
    const report::Document& doc = padrao();
    std::map<QString, QString> esperado;  // text -> range of the first legend that printed it
    for (const report::Page& page : doc.pages) {
        const QStringList descricoes = textos(page, QStringLiteral("ppDBText13"));
        const QStringList faixas = textos(page, QStringLiteral("ppDBText14"));
        ASSERT_EQ(descricoes.size(), faixas.size());
        const bool maturacao =
            textos(page, QStringLiteral("ppDBText16")).value(0) == QLatin1String("pH Aceito Maturacao");
        for (int i = 0; i < descricoes.size(); ++i)
            esperado.emplace(
                descricoes[i] + (maturacao ? QStringLiteral(" com Maturação") : QStringLiteral(" sem Maturação")),
                faixas[i]);
    }
    QStringList textosEsperados, faixasEsperadas;
    for (const auto& [texto, faixa] : esperado) {
        textosEsperados << texto;
        faixasEsperadas << faixa;
    }
    EXPECT_EQ(textos(doc, QStringLiteral("ppDBText34")), textosEsperados);
    EXPECT_EQ(textos(doc, QStringLiteral("ppDBText35")), faixasEsperadas);
    // One destination seen with and without maturation stands twice, each
    // with its own range.
    EXPECT_EQ(esperado.count(QStringLiteral("CHINA - CHINA com Maturação")), 1u);
    EXPECT_EQ(esperado.count(QStringLiteral("CHINA - CHINA sem Maturação")), 1u);
}

TEST_F(LayoutTest, GeneralLegendStoresLongTextsCutToTheFieldAndOnlyOnce) {
    auto form = novoFormulario();
    gerar(*form);
    form->CDS_Legenda.close();
    form->CDS_Legenda.setProvider(nullptr);
    form->CDS_Legenda.fieldDefs().clear();
    form->CDS_Legenda.addFieldDef("DESCRICAO", db::DataType::WideString, 120);
    form->CDS_Legenda.addFieldDef("PH", db::DataType::WideString, 60);
    form->CDS_Legenda.addFieldDef("DESCRICAO_PH", db::DataType::WideString, 19);
    form->CDS_Legenda.createDataSet();
    form->CDS_Legenda.append();
    form->CDS_Legenda.fieldByName("DESCRICAO").setAsString(std::string(70, 'A') + " - AÇÃO " + std::string(30, 'B'));
    form->CDS_Legenda.fieldByName("PH").setAsString(">= 5,50 E <= 6,00 " + std::string(40, 'x'));
    form->CDS_Legenda.fieldByName("DESCRICAO_PH").setAsString("pH Aceito");
    form->CDS_Legenda.post();

    form->CDS_LegendaGeral.emptyDataSet();
    report::EventArgs args{form->ppRelatorio.design()};
    form->ppDBText13Print(args);
    form->ppDBText13Print(args);

    ASSERT_EQ(form->CDS_LegendaGeral.recordCount(), 1);
    form->CDS_LegendaGeral.first();
    const QString descricao = QString::fromStdString(form->CDS_LegendaGeral.fieldByName("descricao").asString());
    EXPECT_EQ(descricao.size(), 88);
    EXPECT_TRUE(descricao.endsWith(QStringLiteral(" - AÇÃO ") + QString(10, QLatin1Char('B'))));
    EXPECT_EQ(QString::fromStdString(form->CDS_LegendaGeral.fieldByName("ph").asString()).size(), 39);
}

// --- Closing summary -------------------------------------------------------------------------

TEST_F(LayoutTest, SummaryOnANewPageTotalsEveryHalfCarcassOfTheDay) {
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("r10.pdf"));
    auto form = novoFormulario();
    const report::Document doc = gerar(*form, pdf);
    const int esperado = int(meiasCarcacasDoDia(planta().linha, planta().dia));
    ASSERT_GT(esperado, 100);

    int paginaTotal = -1;
    for (size_t p = 0; p < doc.pages.size(); ++p)
        if (!textos(doc.pages[p], QStringLiteral("ppLabel41")).isEmpty()) paginaTotal = int(p);
    ASSERT_GE(paginaTotal, 1);
    const report::Page& resumo = doc.pages[size_t(paginaTotal)];
    EXPECT_FALSE(temItens(resumo));
    EXPECT_TRUE(textos(resumo, QStringLiteral("ppDBText8")).isEmpty());
    EXPECT_EQ(valor(textos(resumo, QStringLiteral("ppDBText31")).value(0)), esperado);
    EXPECT_EQ(soma(textos(resumo, QStringLiteral("ppDBTextTotalGeral"))), esperado);
    EXPECT_EQ(int(linhasDaTabela(doc).size()), esperado);

    // The PDF says the same: the grand total's page holds the count on a
    // line of its own.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(paginaTotal + 1),
                     QStringLiteral("-l"), QString::number(paginaTotal + 1), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Geral")));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("(?m)^\\s*%1\\s*$").arg(esperado))))
        << texto.toStdString();
}

TEST_F(LayoutTest, ReasonsCountEveryCodeFoundInTheTable) {
    const report::Document& doc = padrao();
    std::map<QString, int> vezes;
    for (const LinhaItem& l : linhasDaTabela(doc))
        for (const QString& codigo :
             l.anomalias.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
            ++vezes[codigo];
    const QStringList codigos = textos(doc, QStringLiteral("ppDBText30"));
    const QStringList quantidades = textos(doc, QStringLiteral("ppDBText28"));
    ASSERT_FALSE(codigos.isEmpty());
    ASSERT_EQ(codigos.size(), quantidades.size());
    bool repetido = false;
    for (int i = 0; i < codigos.size(); ++i) {
        EXPECT_EQ(valor(quantidades[i]), vezes[codigos[i]]) << "code " << codigos[i].toStdString();
        repetido = repetido || valor(quantidades[i]) > 1;
    }
    EXPECT_TRUE(repetido) << "the demo day should repeat a code";
    EXPECT_EQ(valor(textos(doc, QStringLiteral("ppDBCalc2")).value(0)), soma(quantidades));
    EXPECT_EQ(textos(doc, QStringLiteral("ppLabel33")), QStringList{QStringLiteral("Motivo Desclassificações")});
}

TEST_F(LayoutTest, NoReasonsBlockWhenNoHalfIsDisqualified) {
    // Lots none of whose halves carries a code.
    std::map<QString, bool> limpo;
    for (const LinhaItem& l : linhasDaTabela(padrao())) {
        auto it = limpo.emplace(l.lote, true).first;
        it->second = it->second && l.anomalias.trimmed().isEmpty();
    }
    QStringList lotes;
    for (const auto& [lote, semAnomalia] : limpo)
        if (semAnomalia) lotes << lote;
    ASSERT_FALSE(lotes.isEmpty()) << "the demo day should have a lot without anomalies";

    auto form = novoFormulario();
    form->edtLote->setPlainText(lotes.join(QLatin1Char('\n')));
    const report::Document doc = gerar(*form);
    EXPECT_TRUE(textos(doc, QStringLiteral("ppLabel33")).isEmpty());
    EXPECT_TRUE(textos(doc, QStringLiteral("ppDBCalc2")).isEmpty());
    EXPECT_FALSE(textos(doc, QStringLiteral("ppLabel41")).isEmpty());
    EXPECT_FALSE(textos(doc, QStringLiteral("ppDBText34")).isEmpty());
}

// --- Page footer ---------------------------------------------------------------------------------

struct Rodape {
    const char* nome;
    int assinatura;
    bool dataEmissao;
    const char* legenda;
};

void PrintTo(const Rodape& r, std::ostream* os) { *os << r.nome; }

class PageFooter : public LayoutTest, public ::testing::WithParamInterface<Rodape> {};

TEST_P(PageFooter, SignsIssuesAndNumbersEveryPage) {
    const Rodape& r = GetParam();
    auto form = novoFormulario();
    form->setRgAssinaturaItemIndex(r.assinatura);
    form->ImprimiDataEmissao = r.dataEmissao;
    form->ppRelatorio.options().printTime = QDateTime(QDate(2024, 9, 3), QTime(10, 15));
    const report::Document doc = gerar(*form);

    const int total = int(doc.pages.size());
    for (int p = 0; p < total; ++p) {
        const report::Page& page = doc.pages[size_t(p)];
        EXPECT_EQ(textos(page, QStringLiteral("ppTxtAssinatura")), QStringList{QString::fromUtf8(r.legenda)});
        EXPECT_EQ(textos(page, QStringLiteral("ppLabel20")), QStringList{QStringLiteral("Inspetor de Qualidade")});
        EXPECT_EQ(textos(page, QStringLiteral("ppLabel22")), QStringList{QStringLiteral("Garantia de Qualidade")});
        EXPECT_EQ(textos(page, QStringLiteral("ppLabel7")),
                  r.dataEmissao ? QStringList{QStringLiteral("Emissão:")} : QStringList{});
        EXPECT_EQ(textos(page, QStringLiteral("ppSystemVariable1")),
                  r.dataEmissao ? QStringList{QStringLiteral("03/09/2024")} : QStringList{});
        EXPECT_EQ(textos(page, QStringLiteral("ppDBText12")).size(), 1);
        EXPECT_EQ(textos(page, QStringLiteral("ppSystemVariable2")),
                  QStringList{QStringLiteral("%1/%2").arg(p + 1).arg(total)});
    }
}

INSTANTIATE_TEST_SUITE_P(Assinaturas, PageFooter,
                         ::testing::Values(Rodape{"SupervisorComEmissao", 0, true, "Supervisor de Qualidade"},
                                           Rodape{"ResponsavelSemEmissao", 1, false, "Responsável do Setor"}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace norva::reports::ph::layouttest
