#pragma once

#include <QString>

#include "ViewerOptions.h"

namespace norva::viewer {

// --verificar: prints the verdict on FILE and FILE.sig and returns the exit
// status (Veredito's value).
int verificarNaLinhaDeComando(const ViewerOptions& options);

// For the window: the verdict on the archive when a .sig lies beside it,
// as one line; "" when there is none.
QString notaDaAssinatura(const ViewerOptions& options);

}  // namespace norva::viewer
