// The minimal report as a module a host loads, with its own entry point.
#include "RMinimo.h"
#include "plugin/ReportModule.h"

// Each build of the module names its resources (NORVA_MINIMO_RECURSOS);
// they are registered before the module's start-up reads them.
#define REGISTRAR_RECURSOS(nome) Q_INIT_RESOURCE(nome)
static void registrarRecursos() { REGISTRAR_RECURSOS(NORVA_MINIMO_RECURSOS); }

namespace norva::plugin {

reports::kit::ReportKind reportKind() {
    registrarRecursos();
    return {"Mínimo", "Ex_F_RMinimo", [] { return new reports::minimo::TF_RMinimo(); }, {}};
}

}  // namespace norva::plugin

extern "C" __attribute__((visibility("default"))) void Ex_F_RMinimo(int32_t, uint8_t modal) {
    norva::plugin::openReport(modal);
}
