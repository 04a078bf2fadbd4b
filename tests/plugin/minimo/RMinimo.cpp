/*
 * Builds a one-query report form and prints it on request, or fails in one way chosen at compile
 * time. The constructor ties the query to the shared connection, loads its SQL from a resource and
 * registers the pipeline under the name ppLinhas. The click handler then reopens the query and
 * either reports that there are no rows or hands over to the kit's output.
 */
#include "RMinimo.h"

#include <stdexcept>

#include "data/U_Global_Library.h"
#include "forms/MessageBox.h"
#include "reports/kit/SqlResource.h"

// 0: the report as it should be; 1: the form cannot be built; 2: a
// statement the module lacks; 3: a design naming data the form lacks.
#ifndef NORVA_MINIMO_FALHA
#define NORVA_MINIMO_FALHA 0
#endif

namespace norva::reports::minimo {

namespace {

const char* const kConsulta =
    NORVA_MINIMO_FALHA == 2 ? ":/reports/minimo/sql/Q_Ausente.sql" : ":/reports/minimo/sql/Q_Linhas.sql";
const char* const kDesenho =
    NORVA_MINIMO_FALHA == 3 ? ":/reports/minimo/RMinimoSemDados.json" : ":/reports/minimo/RMinimo.json";

}  // namespace

TF_RMinimo::TF_RMinimo(QWidget* parent)
    : ReportForm(QStringLiteral("Mínimo"), QString::fromLatin1(kDesenho), QStringLiteral("Minimo"), parent) {
    // The base form and the members already exist here, so the throw destroys them again and the
    // caller gets no object.
    if (NORVA_MINIMO_FALHA == 1) throw std::runtime_error("o formulário de teste recusou-se a ser montado");
    setWindowTitle(QStringLiteral("Mínimo - Linhas de produção"));
    Q_Linhas.setName("Q_Linhas");
    Q_Linhas.setConnection(data::Global_Library ? &data::Global_Library->DBXConnection : nullptr);
    Q_Linhas.setSql(kit::lerSql(QString::fromLatin1(kConsulta)));
    ppRelatorio.pipelines().add(QStringLiteral("ppLinhas"), &ppLinhas);
    setPipelineDoProgresso(&ppLinhas);
}

void TF_RMinimo::B_VisualizaClick(QObject* Sender) {
    iniciarExecucao();
    Q_Linhas.close();
    Q_Linhas.open();
    // An empty result ends the run through semDados before the message is shown, and emitir is not
    // reached.
    if (Q_Linhas.isEmpty()) {
        semDados();
        forms::showMessage(QStringLiteral("Nenhuma linha de produção ativa."), forms::MessageIcon::Information);
        return;
    }
    emitir(Sender);
}

}  // namespace norva::reports::minimo
