/*
 * Replaces a folder's contents by building a sibling folder and exchanging the two names. A caller
 * resolves the real path, gets a staging folder, writes the new files there and then calls
 * swapInto, which links in the remaining entries before the exchange. A false or empty result
 * means the exchange did not happen.
 */
#include "db/FolderSwap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace norva::db {
namespace fs = std::filesystem;

std::string realFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool canSwapWhole(const std::string& real) {
    const fs::path path(real);
    const fs::path parent = path.parent_path();
    struct stat self {
    }, up{};
    // Only the root folder is its own parent, and it has no place beside it for a staging folder.
    if (parent.empty() || parent == path || ::stat(real.c_str(), &self) != 0 || ::stat(parent.c_str(), &up) != 0)
        return false;
    if (up.st_dev != self.st_dev || (self.st_uid != ::geteuid() && ::geteuid() != 0)) return false;
    if (::access(parent.c_str(), W_OK) != 0) return false;
    std::error_code error;
    // A symlink to a folder passes, because the link itself can be hard-linked while a real
    // subfolder cannot.
    for (const auto& entry : fs::directory_iterator(path, error))
        if (entry.is_directory(error) && !entry.is_symlink(error)) return false;
    return !error;
}

std::string stagingBeside(const std::string& real, const std::string& tag) {
    if (!canSwapWhole(real)) return {};
    const fs::path path(real);
    // For "/data/maps" and tag "new" the pattern is "/data/.maps.new-XXXXXX"; mkdtemp overwrites
    // the X's in place.
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + "." + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

bool swapInto(const std::string& real, const std::string& staging,
              const std::function<bool(const std::string& name)>& replaced) {
    struct stat self {};
    if (::stat(real.c_str(), &self) != 0) return false;
    // mkdtemp creates the folder with mode 0700, which would shut out other users after the
    // exchange.
    if (::chmod(staging.c_str(), self.st_mode & 07777) != 0) return false;
    if (::geteuid() == 0 && ::chown(staging.c_str(), self.st_uid, self.st_gid) != 0) return false;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(real, error)) {
        const std::string name = entry.path().filename().string();
        if (replaced(name)) continue;
        if (::linkat(AT_FDCWD, entry.path().c_str(), AT_FDCWD, (fs::path(staging) / name).c_str(), 0) != 0)
            return false;
    }
    // A folder that could not be listed yields no entries, so exchanging now would drop the files
    // not yet linked.
    if (error) return false;
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, real.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS || errno == EXDEV || errno == EBUSY || errno == EPERM) return false;
    throw std::system_error(errno, std::generic_category(), real);
}

}  // namespace norva::db
