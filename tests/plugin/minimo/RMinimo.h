#pragma once

#include "db/Query.h"
#include "reports/kit/ProgressPipeline.h"
#include "reports/kit/ReportForm.h"

namespace norva::reports::minimo {

// The smallest report a module can hold: one query, one band, the kit's
// form, outputs and run. Built with NORVA_MINIMO_FALHA set, it carries one
// fault a module must survive (see RMinimo.cpp).
class TF_RMinimo : public kit::ReportForm {
    Q_OBJECT
public:
    explicit TF_RMinimo(QWidget* parent = nullptr);

    db::Query Q_Linhas;
    kit::ProgressPipeline ppLinhas{Q_Linhas};

    void B_VisualizaClick(QObject* Sender) override;

protected:
    void bindReportHandlers(report::HandlerRegistry&) override {}
};

}  // namespace norva::reports::minimo
