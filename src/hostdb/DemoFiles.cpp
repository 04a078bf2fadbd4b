/*
 * Creates the demo database with two text files beside it, as one staged operation. The paths are
 * checked first, then all three files are written and synced under temporary names, and only then
 * renamed. A guard object deletes the temporary files if an exception leaves the function before
 * the last rename.
 */
#include "hostdb/DemoFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace norva::hostdb {
namespace fs = std::filesystem;
namespace {

// O_EXCL makes the open fail if the path exists, so the caller must remove leftovers first.
void writePrivateFile(const std::string& path, const std::string& content) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    // The umask can only narrow the mode; make it exact whatever it is.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    size_t done = 0;
    // write may accept only part of the data, so the loop resumes at done; an interrupted call is
    // retried, and a return of 0 counts as failure.
    while (ok && done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The call stands before "&& ok" so that it runs even after a failed write; the same order
    // below ensures the descriptor is closed.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot write " + path);
}

std::string connectionText(const std::string& databasePath, const DemoSummary& summary) {
    return "SERVER NAME=sqlite:" + databasePath + "\n" + "USER NAME=" + summary.userName + "\n" +
           "PASSWORD=" + summary.userPassword + "\n" + "DEFAULT COMPANY=" + std::to_string(summary.defaultCompany) +
           "\n";
}

std::string settingsText(const DemoSummary& summary) {
    return "ROLE_PASSWORD=" + summary.rolePassword + "\n" + "OFFLINE_USER_PASSWORD=" + summary.offlinePassword + "\n";
}

// A renamed file is only as complete as what reached the disk before the
// rename: its bytes, then (after the renames) the folder's entries.
void syncToDisk(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    const bool ok = ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (!ok) throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
}

// Removes the temporary files unless they were all renamed into place.
struct TemporaryFiles {
    std::vector<std::string> paths;
    bool kept = false;
    // Uses the error_code overload because this may run during unwinding, where a second exception
    // would end the program.
    ~TemporaryFiles() {
        if (kept) return;
        std::error_code ignored;
        for (const std::string& p : paths) fs::remove(p, ignored);
    }
};

}  // namespace

DemoFiles createDemoDatabase(const DemoRequest& request) {
    // Making the path absolute gives a bare "demo.db" a parent folder to check and sync.
    fs::path database = fs::absolute(request.databasePath).lexically_normal();
    if (database.extension() != ".db") throw std::invalid_argument("the database name must end in .db");
    if (!fs::is_directory(database.parent_path()))
        throw std::runtime_error("no such folder: " + database.parent_path().string());
    DemoFiles files;
    files.databasePath = database.string();
    files.connectionPath = fs::path(database).replace_extension(".connection").string();
    files.settingsPath = fs::path(database).replace_extension(".settings").string();
    // The order matters: temporary.paths uses the same indexes, 0 database, 1 connection, 2
    // settings.
    const std::vector<std::string> finals = {files.databasePath, files.connectionPath, files.settingsPath};
    if (!request.force) {
        for (const std::string& path : finals)
            if (fs::exists(path)) throw std::runtime_error(path + " already exists (use --force to replace it)");
    }

    TemporaryFiles temporary;
    for (const std::string& path : finals) {
        temporary.paths.push_back(path + ".tmp");
        fs::remove(temporary.paths.back());  // left over from an interrupted run
    }
    try {
        files.summary = buildDemo(temporary.paths[0], request.options);
        syncToDisk(temporary.paths[0], O_RDONLY);
    } catch (const std::invalid_argument&) {
        // Rethrown unchanged, since the handler below would turn it into a runtime_error.
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot write the database " + files.databasePath + " (" + e.what() + ")");
    }
    // The text names the final database path, not the ".tmp" one.
    writePrivateFile(temporary.paths[1], connectionText(files.databasePath, files.summary));
    writePrivateFile(temporary.paths[2], settingsText(files.summary));
    // Temporary and final names share a folder, so each rename stays within one directory.
    for (size_t i = 0; i < finals.size(); ++i) fs::rename(temporary.paths[i], finals[i]);
    temporary.kept = true;
    syncToDisk(database.parent_path().string(), O_RDONLY | O_DIRECTORY);
    return files;
}

}  // namespace norva::hostdb
