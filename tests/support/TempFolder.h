#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace norva::test {

// A folder of its own under /tmp for one test, removed with everything in it.
struct TempFolder {
    std::filesystem::path path;

    TempFolder() {
        char tmpl[] = "/tmp/norva-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes a file with the given permissions; its path.
    std::string file(const std::string& name, const std::string& body, mode_t mode = 0600) const {
        const std::filesystem::path p = path / name;
        std::ofstream(p, std::ios::binary) << body;
        chmod(p.c_str(), mode);
        return p.string();
    }
};

}  // namespace norva::test
