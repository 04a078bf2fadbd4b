#pragma once

#include <cstdint>
#include <string>

// Loads the report module the way the plant's business system does: by file,
// binding its four entry points by name.
class ModuleLoader {
public:
    ~ModuleLoader();

    // Throws std::runtime_error naming the file and the loader's reason.
    void load(const std::string& path);
    void unload();
    bool loaded() const { return handle_ != nullptr; }

    // Default module file: beside this program, else in ../lib (installed).
    static std::string defaultPath();

    void (*DBSyncXE)(int32_t, int32_t, const char*) = nullptr;
    void (*SetEmpresa)(double) = nullptr;
    void (*Ex_F_RMapaRegistroPHV6)(int32_t, uint8_t) = nullptr;
    void (*LibExit)() = nullptr;

private:
    void* handle_ = nullptr;
};
