#include "hostdb/FolderSwap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace norva::hostdb {
namespace fs = std::filesystem;

std::string stagingBeside(const std::string& folder) {
    const fs::path path(folder);
    const fs::path parent = path.parent_path();
    struct stat self {
    }, up{};
    if (parent.empty() || parent == path || ::stat(folder.c_str(), &self) != 0 || ::stat(parent.c_str(), &up) != 0)
        return {};
    if (up.st_dev != self.st_dev || (self.st_uid != ::geteuid() && ::geteuid() != 0)) return {};
    if (::access(parent.c_str(), W_OK) != 0) return {};
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path, error))
        if (entry.is_directory(error) && !entry.is_symlink(error)) return {};
    if (error) return {};
    std::string pattern = (parent / ("." + path.filename().string() + ".demo-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

bool swapInto(const std::string& folder, const std::string& staging, const std::set<std::string>& replaced) {
    struct stat self {};
    if (::stat(folder.c_str(), &self) != 0) return false;
    if (::chmod(staging.c_str(), self.st_mode & 07777) != 0) return false;
    if (::geteuid() == 0 && ::chown(staging.c_str(), self.st_uid, self.st_gid) != 0) return false;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (replaced.count(name)) continue;
        if (::linkat(AT_FDCWD, entry.path().c_str(), AT_FDCWD, (fs::path(staging) / name).c_str(), 0) != 0)
            return false;
    }
    if (error) return false;
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS || errno == EXDEV || errno == EBUSY || errno == EPERM) return false;
    throw std::runtime_error("cannot put the new files in place in " + folder + ": " + std::strerror(errno));
}

}  // namespace norva::hostdb
