#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "plugin/Module.h"
#include "plugin/ReportModule.h"

// The module object lives from load to unload: built by the loader before
// dlopen returns, destroyed by dlclose. Nothing may leave the constructor:
// an exception there would end the host inside dlopen.
namespace {

norva::plugin::Module* g_loaded = nullptr;

__attribute__((constructor)) void moduleLoad() {
    try {
        g_loaded = new norva::plugin::Module(norva::plugin::reportKind());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

__attribute__((destructor)) void moduleUnload() {
    delete g_loaded;
    g_loaded = nullptr;
}

norva::plugin::Module& module() {
    if (!g_loaded) throw std::runtime_error("O módulo de relatório não foi carregado.");
    return *g_loaded;
}

}  // namespace

namespace norva::plugin {

void openReport(uint8_t modal) { module().openReport(modal != 0); }

}  // namespace norva::plugin

extern "C" {

__attribute__((visibility("default"))) void DBSyncXE(int32_t, int32_t, const char* connectionText) {
    module().syncConnection(connectionText);
}

__attribute__((visibility("default"))) void SetEmpresa(double companyCode) { module().setCompany(companyCode); }

__attribute__((visibility("default"))) void LibExit(void) { module().exit(); }
}
