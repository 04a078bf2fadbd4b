#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include <QApplication>
#include <QString>
#include <QWidget>

namespace norva::test {

// A report module loaded with dlopen, as a host loads it, and the four entry
// points every module exports; `entry` names the one that opens its form.
struct LoadedModule {
    void* handle;
    void (*sync)(int32_t, int32_t, const char*) = nullptr;
    void (*setCompany)(double) = nullptr;
    void (*open)(int32_t, uint8_t) = nullptr;
    void (*libExit)() = nullptr;

    LoadedModule(const char* path, const char* entry) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle) return;
        sync = reinterpret_cast<decltype(sync)>(dlsym(handle, "DBSyncXE"));
        setCompany = reinterpret_cast<decltype(setCompany)>(dlsym(handle, "SetEmpresa"));
        open = reinterpret_cast<decltype(open)>(dlsym(handle, entry));
        libExit = reinterpret_cast<decltype(libExit)>(dlsym(handle, "LibExit"));
    }
    ~LoadedModule() {
        if (handle) dlclose(handle);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool ready() const { return handle && sync && setCompany && open && libExit; }
};

// What a call into a module threw, "(no error)" when it returned.
inline std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// The visible top-level windows with this title: a module's open forms.
inline int visibleWindowsTitled(const QString& title) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) ++n;
    return n;
}

}  // namespace norva::test
