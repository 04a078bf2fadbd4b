#include "norva_r10ph.h"

#include <stdexcept>

#include "plugin/Module.h"

// The module object lives from load to unload: built by the loader before
// dlopen returns, destroyed by dlclose.
namespace {

norva::plugin::Module* g_loaded = nullptr;

__attribute__((constructor)) void moduleLoad() { g_loaded = new norva::plugin::Module(); }

__attribute__((destructor)) void moduleUnload() {
    delete g_loaded;
    g_loaded = nullptr;
}

norva::plugin::Module& module() {
    if (!g_loaded) throw std::runtime_error("The R10 module is not loaded.");
    return *g_loaded;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void DBSyncXE(int32_t, int32_t, const char* connectionText) {
    module().syncConnection(connectionText);
}

__attribute__((visibility("default"))) void SetEmpresa(double companyCode) {
    module().setCompany(companyCode);
}

__attribute__((visibility("default"))) void Ex_F_RMapaRegistroPHV6(int32_t, uint8_t modal) {
    module().openReport(modal != 0);
}

__attribute__((visibility("default"))) void LibExit(void) { module().exit(); }
}
