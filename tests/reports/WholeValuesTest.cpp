// The printed record is whole and true: every text fits its box for every
// situation and filter, labels stand clear of their values, each opening's
// totals count exactly the rows above them, and the disqualification table
// stays on one page with its heading.

#include <QPlainTextEdit>

#include "LayoutFixture.h"
#include "report/FitCheck.h"

namespace norva::reports::ph::layouttest {
namespace {

int valor(const QString& texto) { return texto.trimmed().isEmpty() ? 0 : texto.trimmed().toInt(); }

QString descrever(const std::vector<report::CutText>& cortados) {
    QStringList linhas;
    for (const report::CutText& c : cortados) linhas << report::describe(c);
    return linhas.join(QLatin1Char('\n'));
}

// Where the glyphs of a text lie across the page, as the painter places them.
std::pair<int, int> extensao(const report::TextOp& t, report::TextMeasurer& medidor) {
    const int largura = medidor.measure(t.font, t.text, t.wrap ? t.box.width() : -1)->width;
    switch (t.align) {
        case report::HAlign::Left: return {t.box.left(), t.box.left() + largura};
        case report::HAlign::Right: return {t.box.left() + t.box.width() - largura, t.box.left() + t.box.width()};
        case report::HAlign::Center: break;
    }
    const int meio = t.box.left() + t.box.width() / 2;
    return {meio - largura / 2, meio + largura / 2};
}

struct Execucao {
    const char* nome;
    int situacao;
    bool filtros;
};

void PrintTo(const Execucao& e, std::ostream* os) { *os << e.nome; }

class WholeValues : public LayoutTest, public ::testing::WithParamInterface<Execucao> {};

TEST_P(WholeValues, EveryTextFitsItsBoxAndNoLabelTouchesItsValue) {
    const Execucao& e = GetParam();
    auto form = novoFormulario();
    form->setRgSituacaoItemIndex(e.situacao);
    if (e.filtros) {
        form->edtDestinos->setPlainText(QStringLiteral("ME\nMI\nCHINA\nUE"));
        form->edtLote->setPlainText(QStringLiteral("1\n2\n3\n4"));
        form->edtCamara->setPlainText(QStringLiteral("101\n102\n103"));
    }
    const report::Document doc = gerar(*form);
    report::TextMeasurer& medidor = form->ppRelatorio.measurer();
    ASSERT_GT(doc.pages.size(), 1u);

    const auto cortados = report::checkFit(doc, medidor);
    EXPECT_TRUE(cortados.empty()) << descrever(cortados).toStdString();

    // Everything is drawn inside the margins (6.35 mm each side).
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const report::DrawOp& op : doc.pages[p].ops) {
            const QRect caixa = report::boundsOf(op);
            EXPECT_GE(caixa.left(), 635 - 1) << "page " << p + 1 << ": " << report::sourceOf(op).toStdString();
            EXPECT_LE(caixa.left() + caixa.width(), doc.pages[p].width - 635 + 1)
                << "page " << p + 1 << ": " << report::sourceOf(op).toStdString() << " ends past the margin";
        }

    // A caption ending in ":" and the first text to its right on the same
    // line keep at least half a millimetre between their glyphs.
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        std::vector<const report::TextOp*> textos;
        for (const report::DrawOp& op : doc.pages[p].ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && !t->text.isEmpty()) textos.push_back(t);
        for (const report::TextOp* rotulo : textos) {
            if (!rotulo->text.endsWith(QLatin1Char(':'))) continue;
            const int fim = extensao(*rotulo, medidor).second;
            const report::TextOp* vizinho = nullptr;
            int inicioVizinho = 0;
            for (const report::TextOp* t : textos) {
                const int inicio = extensao(*t, medidor).first;
                if (t == rotulo || std::abs(t->box.top() - rotulo->box.top()) > 60 ||
                    t->box.left() < rotulo->box.left())
                    continue;
                if (!vizinho || inicio < inicioVizinho) {
                    vizinho = t;
                    inicioVizinho = inicio;
                }
            }
            if (vizinho) {
                EXPECT_GE(inicioVizinho - fim, 50) << "page " << p + 1 << ": \"" << rotulo->text.toStdString()
                                                   << "\" touches \"" << vizinho->text.toStdString() << "\"";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SituacoesEFiltros, WholeValues,
                         ::testing::Values(Execucao{"ConformeSemFiltros", 0, false},
                                           Execucao{"ConformeComFiltros", 0, true},
                                           Execucao{"NaoConformeSemFiltros", 1, false},
                                           Execucao{"NaoConformeComFiltros", 1, true},
                                           Execucao{"TodasSemFiltros", 2, false}, Execucao{"TodasComFiltros", 2, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(LayoutTest, EachOpeningsTotalsCountTheRowsAboveThemAndAddUpToTheGrandTotal) {
    const report::Document& doc = padrao();
    std::vector<int> linhasPorBloco, somaPorBloco;
    int linhasDesdeOBloco = 0;
    int totalGeral = -1;
    for (const report::Page& page : doc.pages) {
        for (const report::DrawOp& op : page.ops) {
            const QString& fonte = report::sourceOf(op);
            if (fonte == QLatin1String("ppItemShape1")) {
                ++linhasDesdeOBloco;
            } else if (const auto* t = std::get_if<report::TextOp>(&op)) {
                if (fonte == QLatin1String("ppDBCalc1")) {
                    linhasPorBloco.push_back(linhasDesdeOBloco);
                    somaPorBloco.push_back(valor(t->text));
                    linhasDesdeOBloco = 0;
                } else if (fonte == QLatin1String("ppDBText31")) {
                    totalGeral = valor(t->text);
                }
            }
        }
    }
    EXPECT_EQ(linhasDesdeOBloco, 0) << "rows after the last totals block";
    // The demo's first chamber has two openings: one block each.
    const int aberturas = int(
        numero("SELECT COUNT(*) FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H, NORVA_MAT.CAMARA C"
               " WHERE H.ID_CAMARA = C.ID_CAMARA AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'"
               " AND H.ID_LINHA_PRODUCAO = " +
               std::to_string(planta().linha) + " AND H.DATA_ABATE = TO_DATE('" + planta().dia + "', 'DD/MM/YYYY')"));
    ASSERT_GE(aberturas, 4);
    EXPECT_EQ(int(somaPorBloco.size()), aberturas);
    EXPECT_EQ(somaPorBloco, linhasPorBloco);
    int todas = 0;
    for (int s : somaPorBloco) todas += s;
    EXPECT_EQ(todas, totalGeral);
}

TEST_F(LayoutTest, StatusesOfBothSituationsStandUnderTheirOwnCaption) {
    const report::Document& doc = padrao();
    // In every totals block, rows under "Aprovadas" then under "Reprovadas",
    // no status twice under one caption.
    for (const char* prefixo : {"ppTotal", "ppTotalGeral"}) {
        const QString caption = QLatin1String(prefixo) + QLatin1String("Situacao");
        const QString status = QLatin1String(prefixo) == QLatin1String("ppTotal") ? QStringLiteral("ppDBText1")
                                                                                  : QStringLiteral("ppDBText32");
        QStringList sob;
        int blocosComAmbas = 0;
        for (const report::Page& page : doc.pages) {
            QStringList captions;
            for (const report::DrawOp& op : page.ops) {
                const auto* t = std::get_if<report::TextOp>(&op);
                if (!t) continue;
                if (t->source == caption) {
                    captions << t->text;
                    sob.clear();
                } else if (t->source == status) {
                    ASSERT_FALSE(captions.isEmpty()) << prefixo << ": a status before any caption";
                    EXPECT_FALSE(sob.contains(t->text)) << prefixo << ": \"" << t->text.toStdString() << "\" twice";
                    sob << t->text;
                }
            }
            if (captions == QStringList{QStringLiteral("Número de Carcaças Aprovadas:"),
                                        QStringLiteral("Número de Carcaças Reprovadas:")})
                ++blocosComAmbas;
        }
        EXPECT_GT(blocosComAmbas, 0) << prefixo << ": the demo day has approved and rejected halves";
    }
}

TEST_F(LayoutTest, DisqualificationTableStaysOnOnePageWithItsHeading) {
    const report::Document& doc = padrao();
    int paginas = 0;
    for (const report::Page& page : doc.pages) {
        const QStringList codigos = textos(page, QStringLiteral("ppDBText30"));
        if (codigos.isEmpty()) continue;
        ++paginas;
        EXPECT_EQ(textos(page, QStringLiteral("ppLabel33")), QStringList{QStringLiteral("Motivo Desclassificações")});
        EXPECT_EQ(textos(page, QStringLiteral("ppLabel34")), QStringList{QStringLiteral("Código")});
        EXPECT_EQ(textos(page, QStringLiteral("ppDBCalc2")).size(), 1);
    }
    EXPECT_EQ(paginas, 1);
}

}  // namespace
}  // namespace norva::reports::ph::layouttest
