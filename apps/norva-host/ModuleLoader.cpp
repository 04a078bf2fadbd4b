#include "ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace {

template <typename Fn>
void bind(void* handle, const char* name, Fn& target) {
    void* symbol = dlsym(handle, name);
    if (!symbol) throw std::runtime_error(std::string("o módulo não tem o ponto de entrada ") + name + ".");
    target = reinterpret_cast<Fn>(symbol);
}

}  // namespace

ModuleLoader::~ModuleLoader() { unload(); }

std::string ModuleLoader::defaultPath() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Beside the program in a build folder; ../lib from bin/ once installed.
    const auto beside = exe.parent_path() / "libnorva_r10ph.so";
    const auto installed = exe.parent_path().parent_path() / "lib" / "libnorva_r10ph.so";
    if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(installed, ec)) return installed.string();
    return beside.string();
}

void ModuleLoader::load(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        throw std::runtime_error("não foi possível carregar o módulo " + path + ": " +
                                 (why ? why : "motivo desconhecido"));
    }
    bind(handle_, "DBSyncXE", DBSyncXE);
    bind(handle_, "SetEmpresa", SetEmpresa);
    bind(handle_, "Ex_F_RMapaRegistroPHV6", Ex_F_RMapaRegistroPHV6);
    bind(handle_, "LibExit", LibExit);
}

void ModuleLoader::unload() {
    if (!handle_) return;
    dlclose(handle_);
    handle_ = nullptr;
    DBSyncXE = nullptr;
    SetEmpresa = nullptr;
    Ex_F_RMapaRegistroPHV6 = nullptr;
    LibExit = nullptr;
}
