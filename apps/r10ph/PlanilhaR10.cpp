#include "PlanilhaR10.h"

#include "TextosUtf8.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "db/NumberText.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"

namespace norva::r10ph {

namespace {

using reports::ph::AberturaR10;
using reports::ph::DiaR10;
using reports::ph::MeiaCarcacaR10;
using reports::ph::TotalR10;

const char* const kTitulo = "R10 - Registro de pH em Meias Carcaças";

// A value the library refuses (a text past a cell's 32,767 characters, a row
// past the sheet's end) fails the workbook instead of leaving a cell short.
class CelulaRecusada : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library's reasons are English codes ("Error in ZIP file operation"):
// the plant reads the system's reason where there is one, else ours.
std::string motivo(lxw_error erro, int erroDoSistema) {
    switch (erro) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED: return "memória insuficiente";
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return "texto maior que 32.767 caracteres, o limite de uma célula";
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            if (erroDoSistema != 0) return std::strerror(erroDoSistema);
            return std::string("falha ao compactar a planilha (") + lxw_strerror(erro) + ")";
        default: return std::string("a biblioteca de planilhas recusou o conteúdo (") + lxw_strerror(erro) + ")";
    }
}

void verificar(lxw_error erro, lxw_worksheet* folha, lxw_row_t l, lxw_col_t c) {
    if (erro == LXW_NO_ERROR) return;
    const int erroDoSistema = errno;
    char celula[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(celula, l, c);
    throw CelulaRecusada(std::string("célula ") + folha->name + "!" + celula + ": " + motivo(erro, erroDoSistema));
}

// The width a column needs for its longest text, in characters.
class Larguras {
public:
    explicit Larguras(lxw_worksheet* folha) : folha_(folha) {}
    void medir(lxw_col_t coluna, const std::string& texto, double minimo = 0) {
        const double n = std::max<double>(minimo, QString::fromStdString(texto).size());
        if (coluna >= larguras_.size()) larguras_.resize(coluna + 1, 0);
        larguras_[coluna] = std::max(larguras_[coluna], n);
    }
    void aplicar() {
        for (lxw_col_t c = 0; c < larguras_.size(); ++c)
            verificar(worksheet_set_column(folha_, c, c, std::min(larguras_[c] + 2, 255.0), nullptr), folha_, 0, c);
    }

private:
    lxw_worksheet* folha_;
    std::vector<double> larguras_;
};

struct Formatos {
    lxw_format* cabecalho;
    lxw_format* ph;
    lxw_format* dataHora;
    lxw_format* data;
    lxw_format* inteiro;
    lxw_format* percentual;
    lxw_format* titulo;
    lxw_format* passoDoPh;
};

Formatos criarFormatos(lxw_workbook* livro) {
    Formatos f{};
    f.cabecalho = workbook_add_format(livro);
    format_set_bold(f.cabecalho);
    format_set_bottom(f.cabecalho, LXW_BORDER_THIN);
    f.ph = workbook_add_format(livro);
    format_set_num_format(f.ph, "0.00");
    f.dataHora = workbook_add_format(livro);
    format_set_num_format(f.dataHora, "dd/mm/yyyy hh:mm");
    f.data = workbook_add_format(livro);
    format_set_num_format(f.data, "dd/mm/yyyy");
    f.inteiro = workbook_add_format(livro);
    format_set_num_format(f.inteiro, "0");
    f.percentual = workbook_add_format(livro);
    format_set_num_format(f.percentual, "0.0%");
    f.passoDoPh = workbook_add_format(livro);
    format_set_num_format(f.passoDoPh, "0.0");
    f.titulo = workbook_add_format(livro);
    format_set_bold(f.titulo);
    format_set_font_size(f.titulo, 12);
    return f;
}

void gravarNumero(lxw_worksheet* folha, lxw_row_t l, lxw_col_t c, double valor, lxw_format* formato) {
    verificar(worksheet_write_number(folha, l, c, valor, formato), folha, l, c);
}

// Cell writers: a missing value leaves the cell empty; texts go through
// worksheet_write_string, which stores "=1+1" as the text it is.
void texto(lxw_worksheet* folha, lxw_row_t l, lxw_col_t c, const std::string& valor, Larguras* larguras = nullptr,
           lxw_format* formato = nullptr) {
    if (larguras) larguras->medir(c, valor);
    if (!valor.empty()) verificar(worksheet_write_string(folha, l, c, valor.c_str(), formato), folha, l, c);
}

void numero(lxw_worksheet* folha, lxw_row_t l, lxw_col_t c, std::optional<double> valor, lxw_format* formato) {
    if (valor) gravarNumero(folha, l, c, *valor, formato);
}

// The host's day count is the spreadsheet's date serial (days since 30/12/1899).
void dataHora(lxw_worksheet* folha, lxw_row_t l, lxw_col_t c, std::optional<db::DateTime> valor, lxw_format* formato) {
    if (valor) gravarNumero(folha, l, c, valor->days, formato);
}

void cabecalho(lxw_worksheet* folha, lxw_row_t l, const std::vector<const char*>& titulos, Larguras& larguras,
               lxw_format* formato) {
    for (lxw_col_t c = 0; c < titulos.size(); ++c) texto(folha, l, c, titulos[c], &larguras, formato);
}

std::string dataTexto(std::optional<db::DateTime> data) { return data ? data->toDateText() : std::string(); }

// Printed as the report is: A4 landscape, every column on the page's width
// (as many pages down as it takes), the header rows on every page.
void paraImprimir(lxw_worksheet* folha, std::optional<lxw_row_t> cabecalhoAte) {
    worksheet_set_landscape(folha);
    worksheet_set_paper(folha, 9);  // A4
    worksheet_fit_to_pages(folha, 1, 0);
    if (cabecalhoAte) verificar(worksheet_repeat_rows(folha, 0, *cabecalhoAte), folha, *cabecalhoAte, 0);
}

void folhaMeias(lxw_workbook* livro, const DiaR10& dia, const Formatos& f) {
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Meias carcaças");
    Larguras larguras(folha);
    cabecalho(folha, 0,
              {"Câmara", "Abertura", "Lote", "Seq.", "Banda", "Habilitação", "SISBOV", "pH", "Conforme Para",
               "Motivo Desclassificação"},
              larguras, f.cabecalho);
    larguras.medir(1, "dd/mm/aaaa hh:mm");
    lxw_row_t l = 0;
    for (const AberturaR10& a : dia.aberturas) {
        for (const MeiaCarcacaR10& m : a.meias) {
            ++l;
            texto(folha, l, 0, a.camara, &larguras);
            dataHora(folha, l, 1, a.abertura, f.dataHora);
            numero(folha, l, 2, m.lote, f.inteiro);
            numero(folha, l, 3, m.sequencial, f.inteiro);
            texto(folha, l, 4, m.banda, &larguras);
            texto(folha, l, 5, m.habilitacao, &larguras);
            texto(folha, l, 6, m.sisbov, &larguras);
            numero(folha, l, 7, m.ph, f.ph);
            texto(folha, l, 8, m.conformePara, &larguras);
            texto(folha, l, 9, m.motivo, &larguras);
        }
    }
    larguras.medir(2, "0000");
    larguras.medir(3, "00000");
    larguras.medir(7, "00,00");
    larguras.aplicar();
    worksheet_freeze_panes(folha, 1, 0);
    verificar(worksheet_autofilter(folha, 0, 0, l, 9), folha, l, 9);
    paraImprimir(folha, 0);
}

lxw_row_t linhasDeTotais(lxw_worksheet* folha, lxw_row_t l, const std::string& camara,
                         std::optional<db::DateTime> abertura, const std::vector<TotalR10>& totais, int64_t total,
                         Larguras& larguras, const Formatos& f) {
    for (const TotalR10& t : totais) {
        texto(folha, l, 0, camara, &larguras);
        dataHora(folha, l, 1, abertura, f.dataHora);
        texto(folha, l, 2, t.situacao, &larguras);
        texto(folha, l, 3, t.status, &larguras);
        gravarNumero(folha, l, 4, double(t.quantidade), f.inteiro);
        ++l;
    }
    texto(folha, l, 0, camara, &larguras);
    dataHora(folha, l, 1, abertura, f.dataHora);
    texto(folha, l, 2, "Total de Meias Carcaças", &larguras, f.cabecalho);
    gravarNumero(folha, l, 4, double(total), f.cabecalho);
    // No blank row between the blocks: a filter over the sheet would stop at it.
    return l + 1;
}

void folhaTotais(lxw_workbook* livro, const DiaR10& dia, const Formatos& f) {
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Totais");
    Larguras larguras(folha);
    cabecalho(folha, 0, {"Câmara", "Abertura", "Situação", "Status", "Quantidade"}, larguras, f.cabecalho);
    larguras.medir(1, "dd/mm/aaaa hh:mm");
    lxw_row_t l = 1;
    for (const AberturaR10& a : dia.aberturas)
        l = linhasDeTotais(folha, l, a.camara, a.abertura, a.totais, a.total, larguras, f);
    l = linhasDeTotais(folha, l, "Total Geral", std::nullopt, dia.totalGeral, dia.total, larguras, f);
    larguras.aplicar();
    worksheet_freeze_panes(folha, 1, 0);
    verificar(worksheet_autofilter(folha, 0, 0, l - 1, 4), folha, l - 1, 4);
    paraImprimir(folha, 0);
}

// One chamber's half carcasses and limits, over all its openings of the day.
struct Camara {
    std::string nome;
    std::vector<double> phs;
    std::set<double> limites;  // the legend's upper limits
};

std::vector<Camara> porCamara(const DiaR10& dia) {
    std::vector<Camara> camaras;
    std::map<double, size_t> indice;
    for (const AberturaR10& a : dia.aberturas) {
        auto [it, nova] = indice.emplace(a.idCamara, camaras.size());
        if (nova) camaras.push_back({a.camara, {}, {}});
        Camara& c = camaras[it->second];
        for (const MeiaCarcacaR10& m : a.meias)
            if (m.ph) c.phs.push_back(*m.ph);
        for (const auto& limite : a.limites)
            if (limite.maximo) c.limites.insert(*limite.maximo);
    }
    return camaras;
}

// The 0.1 step a pH falls in, in tenths (5.87 -> 58). pH is kept with two
// decimals: counted in whole hundredths, a step's edge (5.90) is never
// decided by the binary fraction nearest to it.
int decimo(double ph) {
    const long centesimos = std::lround(ph * 100);
    return int(centesimos >= 0 ? centesimos / 10 : -((-centesimos + 9) / 10));
}

// The distribution as columns, the steps that hold a limit in red over
// them. A title starting with "=" would be read as a cell reference: the
// chamber's name comes after fixed words, never first.
void inserirGrafico(lxw_workbook* livro, lxw_worksheet* folha, lxw_row_t onde, lxw_row_t primeira, lxw_row_t ultima,
                    const std::string& camara) {
    lxw_chart* grafico = workbook_add_chart(livro, LXW_CHART_COLUMN);
    lxw_chart_series* serie = chart_add_series(grafico, nullptr, nullptr);
    chart_series_set_name(serie, "Meias carcaças");
    chart_series_set_categories(serie, "pH", primeira, 0, ultima, 0);
    chart_series_set_values(serie, "pH", primeira, 1, ultima, 1);
    lxw_chart_series* limites = chart_add_series(grafico, nullptr, nullptr);
    chart_series_set_name(limites, "Faixa do limite");
    chart_series_set_categories(limites, "pH", primeira, 0, ultima, 0);
    chart_series_set_values(limites, "pH", primeira, 2, ultima, 2);
    lxw_chart_fill vermelho{};
    vermelho.color = LXW_COLOR_RED;
    chart_series_set_fill(limites, &vermelho);
    chart_set_series_overlap(grafico, 100);
    chart_set_series_gap(grafico, 20);
    const std::string titulo = "Distribuição do pH - Câmara " + camara;
    chart_title_set_name(grafico, titulo.c_str());
    chart_axis_set_name(grafico->x_axis, "pH");
    chart_axis_set_name(grafico->y_axis, "Meias carcaças");
    chart_legend_set_position(grafico, LXW_CHART_LEGEND_BOTTOM);
    verificar(worksheet_insert_chart(folha, onde, 4, grafico), folha, onde, 4);
}

// One row per 0.1 step from the lowest to the highest, empty steps too; the
// last row written.
lxw_row_t linhasDaDistribuicao(lxw_worksheet* folha, lxw_row_t l, const Camara& c, Larguras& larguras,
                               const Formatos& f) {
    std::map<int, int> contagem;
    for (double ph : c.phs) ++contagem[decimo(ph)];
    if (contagem.empty()) return l;
    for (int d = contagem.begin()->first; d <= contagem.rbegin()->first; ++d) {
        ++l;
        // The step as a number (5.8), which a reader can sort, filter and plot;
        // the steps that hold a limit are the ones with "No limite".
        gravarNumero(folha, l, 0, d / 10.0, f.passoDoPh);
        const auto it = contagem.find(d);
        const int n = it == contagem.end() ? 0 : it->second;
        gravarNumero(folha, l, 1, n, f.inteiro);
        if (std::any_of(c.limites.begin(), c.limites.end(), [d](double limite) { return decimo(limite) == d; }))
            gravarNumero(folha, l, 2, n, f.inteiro);
    }
    return l;
}

// Each limit with the share and the count of half carcasses above it.
lxw_row_t linhasDosLimites(lxw_worksheet* folha, lxw_row_t l, const Camara& c, Larguras& larguras, const Formatos& f) {
    cabecalho(folha, l, {"Limite de pH", "Acima do limite", "Meias carcaças"}, larguras, f.cabecalho);
    for (double limite : c.limites) {
        ++l;
        // In hundredths, as both are kept: a pH equal to its limit is within it.
        const auto acima = std::count_if(c.phs.begin(), c.phs.end(), [limite](double ph) {
            return std::lround(ph * 100) > std::lround(limite * 100);
        });
        gravarNumero(folha, l, 0, limite, f.ph);
        if (!c.phs.empty()) gravarNumero(folha, l, 1, double(acima) / double(c.phs.size()), f.percentual);
        gravarNumero(folha, l, 2, double(acima), f.inteiro);
    }
    return l;
}

// A chamber's block: distribution table, limit shares and the chart.
lxw_row_t blocoDaCamara(lxw_workbook* livro, lxw_worksheet* folha, lxw_row_t l, const Camara& c, Larguras& larguras,
                        const Formatos& f) {
    const lxw_row_t inicio = l;
    texto(folha, l, 0, "Câmara: " + c.nome, nullptr, f.titulo);
    cabecalho(folha, l + 1, {"pH", "Meias carcaças", "No limite"}, larguras, f.cabecalho);
    const lxw_row_t ultima = linhasDaDistribuicao(folha, l + 1, c, larguras, f);
    if (ultima > l + 1) inserirGrafico(livro, folha, inicio, l + 2, ultima, c.nome);
    l = linhasDosLimites(folha, ultima + 2, c, larguras, f);
    // The chart is about 15 rows high: the next chamber starts below it.
    return std::max(l, inicio + 16) + 2;
}

void folhaPh(lxw_workbook* livro, const DiaR10& dia, const Formatos& f) {
    lxw_worksheet* folha = workbook_add_worksheet(livro, "pH");
    Larguras larguras(folha);
    lxw_row_t l = 0;
    for (const Camara& c : porCamara(dia)) l = blocoDaCamara(livro, folha, l, c, larguras, f);
    larguras.aplicar();
    paraImprimir(folha, std::nullopt);
}

void propriedades(lxw_workbook* livro, const DiaR10& dia) {
    const std::string assunto = "Linha: " + dia.linha + " - Data do abate: " + dataTexto(dia.data);
    lxw_doc_properties p{};
    p.title = const_cast<char*>(kTitulo);
    p.subject = const_cast<char*>(assunto.c_str());
    p.keywords = const_cast<char*>("R10, pH, meias carcaças");
    workbook_set_properties(livro, &p);
    workbook_set_custom_property_string(livro, "Relatório", "R10");
    workbook_set_custom_property_string(livro, "Linha", dia.linha.c_str());
    workbook_set_custom_property_string(livro, "Data do abate", dataTexto(dia.data).c_str());
}

// The library prints its numbers with snprintf, which follows LC_NUMERIC:
// under the plant's locale a pH would reach the file as "5,87", which no
// reader takes for a number. This thread writes with the C locale while the
// workbook is built; other threads keep theirs.
class NumerosComPonto {
public:
    NumerosComPonto() : c_(newlocale(LC_ALL_MASK, "C", locale_t(0))) {
        if (!c_) throw std::bad_alloc();
        anterior_ = uselocale(c_);
    }
    ~NumerosComPonto() {
        uselocale(anterior_);
        freelocale(c_);
    }
    NumerosComPonto(const NumerosComPonto&) = delete;
    NumerosComPonto& operator=(const NumerosComPonto&) = delete;

private:
    locale_t c_;
    locale_t anterior_ = locale_t(0);
};

[[noreturn]] void falhar(const QString& arquivo, const QString& motivo) {
    throw report::FileError(report::FileError::Action::Write, arquivo, motivo);
}

// The library writes to a path of its own; the bytes then reach the target
// through OutputFile, which replaces it only when every write succeeded.
void gravarInteiro(const QString& rascunho, const QString& arquivo) {
    QFile origem(rascunho);
    if (!origem.open(QIODevice::ReadOnly)) falhar(arquivo, origem.errorString());
    report::OutputFile destino(arquivo);
    destino.open();
    char bloco[1 << 16];
    for (qint64 n; (n = origem.read(bloco, sizeof bloco)) > 0;) destino.write(bloco, n);
    if (origem.error() != QFileDevice::NoError) falhar(arquivo, origem.errorString());
    destino.commit();
}

}  // namespace

std::vector<std::string> gravarPlanilha(const DiaR10& diaLido, const QString& arquivo) {
    DiaR10 dia = diaLido;
    std::vector<std::string> corrigidos = corrigirTextos(dia);
    // Beside the target, hidden: what a kill leaves is in the plant's own
    // folder, not in a shared TMPDIR, and the copy below stays on one disk.
    QTemporaryDir pasta(QFileInfo(arquivo).absoluteDir().filePath(QStringLiteral(".R10-planilha-XXXXXX")));
    if (!pasta.isValid()) falhar(arquivo, QStringLiteral("pasta temporária: ") + pasta.errorString());
    const QString rascunho = pasta.filePath(QStringLiteral("R10.xlsx"));
    const QByteArray caminho = QFile::encodeName(rascunho);
    const QByteArray temporarios = QFile::encodeName(pasta.path());
    const NumerosComPonto comPonto;
    lxw_workbook_options opcoes{};
    opcoes.tmpdir = const_cast<char*>(temporarios.constData());
    lxw_workbook* livro = workbook_new_opt(caminho.constData(), &opcoes);
    if (!livro) falhar(arquivo, QStringLiteral("não foi possível iniciar a planilha"));
    try {
        const Formatos f = criarFormatos(livro);
        folhaMeias(livro, dia, f);
        folhaTotais(livro, dia, f);
        folhaPh(livro, dia, f);
        propriedades(livro, dia);
    } catch (const CelulaRecusada& e) {
        workbook_close(livro);  // frees it; the draft goes with its folder
        falhar(arquivo, QString::fromStdString(e.what()));
    } catch (...) {
        workbook_close(livro);
        throw;
    }
    errno = 0;
    const lxw_error erro = workbook_close(livro);
    const int erroDoSistema = errno;
    if (erro != LXW_NO_ERROR) falhar(arquivo, QString::fromStdString(motivo(erro, erroDoSistema)));
    gravarInteiro(rascunho, arquivo);
    return corrigidos;
}

}  // namespace norva::r10ph
