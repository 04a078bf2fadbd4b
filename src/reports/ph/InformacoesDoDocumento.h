#pragma once

#include <QDate>
#include <QString>

#include "report/PageModel.h"

namespace norva::reports::ph {

// What the R10 record says about itself in its files (a PDF's document
// information and metadata): the report, the day it covers and how it was
// chosen, so that a kept file is known without opening its pages.
struct ParametrosDoDocumento {
    QString linha;  // the line as the form lists it
    QDate dataAbate;
    QString situacao;  // "Conforme", "Não Conforme", "Todas"
    QString camaras;   // the filter texts the page header prints
    QString lotes;
    QString destinos;
    QString usuario;  // the database user who ran it
};

report::DocumentInfo informacoesDoDocumento(const ParametrosDoDocumento& p);

}  // namespace norva::reports::ph
