#include "hostdb/DemoFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "db/FolderSwap.h"

namespace norva::hostdb {
namespace fs = std::filesystem;
namespace {

// A new file under an unpredictable name beside `finalPath`, owner-only:
// nobody can plant a link at a name that is not known in advance, and
// mkstemp's O_EXCL would not follow one anyway. Returns its descriptor.
int createTemporary(const std::string& finalPath, std::string& name) {
    std::string pattern = finalPath + ".tmp-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("não foi possível criar um arquivo temporário ao lado de " + finalPath + ": " +
                                 std::strerror(errno));
    name = pattern;
    return fd;
}

// A file of the folder being built, under its final name.
int createInside(const std::string& folder, const std::string& name, std::string& path) {
    path = (fs::path(folder) / name).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw std::runtime_error("não foi possível criar " + path + ": " + std::strerror(errno));
    return fd;
}

void writePrivateFile(int fd, const std::string& path, const std::string& content) {
    // The umask can only narrow the mode; make it exact whatever it is.
    int error = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 ? 0 : errno;
    size_t done = 0;
    while (error == 0 && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : ENOSPC;
        if (n > 0) done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 && error == 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) throw std::runtime_error("não foi possível gravar " + path + ": " + std::strerror(error));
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
    if (fd < 0) throw std::runtime_error("não foi possível abrir " + path + ": " + std::strerror(errno));
    const bool ok = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!ok) throw std::runtime_error("não foi possível gravar " + path + ": " + std::strerror(error));
}

// What is at a final name must be a regular file: a link would be
// replaced by the database while its target kept its old content, and a
// folder cannot be replaced at all, after minutes of work.
void checkReplaceable(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return;
        throw std::runtime_error("não foi possível examinar " + path + ": " + std::strerror(errno));
    }
    if (S_ISLNK(info.st_mode)) throw std::runtime_error(path + " é um link simbólico; não é substituído");
    if (S_ISDIR(info.st_mode)) throw std::runtime_error(path + " é uma pasta; não é substituída");
    if (!S_ISREG(info.st_mode)) throw std::runtime_error(path + " não é um arquivo comum; não é substituído");
}

// Open temporary files, closed on every way out.
struct Descriptors {
    std::vector<int> fds;
    ~Descriptors() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    int take(size_t i) { return std::exchange(fds[i], -1); }
};

// Removes the temporary files unless they were all renamed into place, and
// the folder beside, which after a swap holds the old files.
struct TemporaryFiles {
    std::vector<std::string> paths;
    std::string folder;
    bool kept = false;
    ~TemporaryFiles() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
        if (kept) return;
        for (const std::string& p : paths) fs::remove(p, ignored);
    }
};

}  // namespace

DemoFiles createDemoDatabase(const DemoRequest& request) {
    fs::path database = fs::absolute(request.databasePath).lexically_normal();
    if (database.extension() != ".db") throw std::invalid_argument("o nome do banco de dados deve terminar em .db");
    if (!fs::is_directory(database.parent_path()))
        throw std::runtime_error("a pasta " + database.parent_path().string() + " não existe");
    DemoFiles files;
    files.databasePath = database.string();
    files.connectionPath = fs::path(database).replace_extension(".connection").string();
    files.settingsPath = fs::path(database).replace_extension(".settings").string();
    const std::vector<std::string> finals = {files.databasePath, files.connectionPath, files.settingsPath};
    for (const std::string& path : finals) {
        checkReplaceable(path);
        if (!request.force && fs::exists(fs::symlink_status(path)))
            throw std::runtime_error(path + " já existe (use --force para substituí-lo)");
    }

    // The three files go together: built in a folder beside and swapped in
    // whole where the folder allows it, else renamed in one by one.
    // The folder is swapped by its real path: a link to it stays a link.
    const std::string dir = db::realFolder(database.parent_path().string());
    const std::string staging = dir.empty() ? std::string() : db::stagingBeside(dir, "demo");
    TemporaryFiles temporary;
    temporary.folder = staging;
    Descriptors descriptors;
    for (const std::string& path : finals) {
        temporary.paths.emplace_back();
        descriptors.fds.push_back(
            staging.empty() ? createTemporary(path, temporary.paths.back())
                            : createInside(staging, fs::path(path).filename().string(), temporary.paths.back()));
    }
    // The builder creates the database itself, exclusively: the name is
    // freed for it, and a link planted there meanwhile makes it fail.
    ::close(descriptors.take(0));
    ::unlink(temporary.paths[0].c_str());
    try {
        files.summary = buildDemo(temporary.paths[0], request.options);
        syncToDisk(temporary.paths[0], O_RDONLY);
    } catch (const std::invalid_argument&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error("não foi possível gravar o banco de dados " + files.databasePath + " (" + e.what() +
                                 ")");
    }
    writePrivateFile(descriptors.take(1), temporary.paths[1], connectionText(files.databasePath, files.summary));
    writePrivateFile(descriptors.take(2), temporary.paths[2], settingsText(files.summary));
    for (const std::string& path : finals) checkReplaceable(path);
    std::set<std::string> names;
    for (const std::string& path : finals) names.insert(fs::path(path).filename().string());
    bool swapped = false;
    try {
        swapped = !staging.empty() &&
                  db::swapInto(dir, staging, [&](const std::string& name) { return names.count(name) > 0; });
    } catch (const std::system_error& e) {
        throw std::runtime_error("não foi possível pôr os arquivos novos no lugar em " + dir + ": " +
                                 std::strerror(e.code().value()));
    }
    if (!swapped)
        for (size_t i = 0; i < finals.size(); ++i) fs::rename(temporary.paths[i], finals[i]);
    if (swapped) syncToDisk(fs::path(dir).parent_path().string(), O_RDONLY | O_DIRECTORY);
    temporary.kept = true;
    syncToDisk(database.parent_path().string(), O_RDONLY | O_DIRECTORY);
    return files;
}

}  // namespace norva::hostdb
