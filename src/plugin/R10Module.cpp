// The R10 pH report as a module the host loads.
#include "plugin/ReportModule.h"
#include "reports/ph/U_RMapaRegistroPHV6.h"

// The report's statements and design live in a static library's resources,
// which register themselves in the loader's order, possibly after the
// module's own start-up has begun: they are registered here, first.
static void registerResources() { Q_INIT_RESOURCE(norva_reports_ph_designs); }

namespace norva::plugin {

reports::kit::ReportKind reportKind() {
    using reports::ph::TF_RMapaRegistroPHV6;
    registerResources();
    return {"R10", "Ex_F_RMapaRegistroPHV6", [] { return new TF_RMapaRegistroPHV6(); },
            [](reports::kit::ReportForm* form) {
                reports::ph::F_RMapaRegistroPHV6 = static_cast<TF_RMapaRegistroPHV6*>(form);
            }};
}

}  // namespace norva::plugin

extern "C" __attribute__((visibility("default"))) void Ex_F_RMapaRegistroPHV6(int32_t, uint8_t modal) {
    norva::plugin::openReport(modal);
}
