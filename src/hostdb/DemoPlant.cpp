#include "hostdb/DemoPlant.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "db/DateTime.h"
#include "db/sqlite/engine/StandIn.h"
#include "hostdb/DemoCatalog.h"
#include "hostdb/Schema.h"
#include "hostdb/Secrets.h"
#include "hostdb/SqliteUtil.h"

namespace norva::hostdb {
namespace {

constexpr const char* kRole = "NORVA_USER";
constexpr const char* kOfflineUser = "NORVA$PDV";

void validate(const DemoOptions& options) {
    if (options.headsPerDay < 1 || options.headsPerDay > 20000)
        throw std::invalid_argument("o número de cabeças por dia deve ir de 1 a 20000");
    if (options.days < 1 || options.days > 366) throw std::invalid_argument("o número de dias deve ir de 1 a 366");
    if (options.chambers < 1 || options.chambers > kMaxDemoChambers)
        throw std::invalid_argument("o número de câmaras deve ir de 1 a " + std::to_string(kMaxDemoChambers));
}

double firstDay(const DemoOptions& options) {
    if (options.firstDate.empty()) return db::DateTime::now().datePart().days - (options.days - 1);
    db::DateTime parsed;
    if (!db::DateTime::parseDateText(options.firstDate, parsed) || parsed.datePart() != parsed)
        throw std::invalid_argument("a primeira data deve ser uma data escrita dd/mm/aaaa");
    return parsed.days;
}

// The file holds password hashes: it is created for its owner only, before
// SQLite opens it (its journals then take the same mode). O_EXCL refuses a
// file that is already there.
void createPrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw std::runtime_error("não foi possível criar " + path + ": " + std::strerror(errno));
    // The umask can only narrow the mode; make it exact whatever it is.
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    const int error = errno;
    ::close(fd);
    if (!ok) throw std::runtime_error("não foi possível deixar " + path + " só para o dono: " + std::strerror(error));
}

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

void writeUsers(sqlite3* db, DemoSummary& summary) {
    namespace admin = db::sqlite::admin;
    summary.userName = demo::kDemoUser;
    summary.userPassword = randomPassword(kLettersAndDigits, 20);
    // Any of the 29 upper-case letters and digits may come first: the module
    // sends the password quoted, so one that starts with a digit works too.
    summary.rolePassword = randomPassword(kUpperAndDigits, 29);
    summary.offlinePassword = randomPassword(kLowerLetters, 1) + randomPassword(kLowerAndDigits, 15);
    admin::createSystemTables(db);
    admin::addUser(db, summary.userName, summary.userPassword);
    admin::addUser(db, kOfflineUser, summary.offlinePassword);
    admin::addRole(db, kRole, summary.rolePassword);
    admin::grantRole(db, summary.userName, kRole);
    admin::grantRole(db, kOfflineUser, kRole);
    // The role carries every privilege on the host's schemas: a session that
    // has not enabled it sees none of them, as on the plant's server.
    for (const char* schema : {"NORVA", "NORVA_FIS", "NORVA_PCP", "NORVA_MAT", "NORVA_VEN", "NORVA_PEC"})
        admin::grantObject(db, kRole, std::string(schema) + ".*", "ALL");
    // The offline point-of-sale user may set up its session and read the
    // companies without the role.
    admin::grantObject(db, kOfflineUser, "NORVA.SET_NLS_PARAMETERS", "EXECUTE");
    admin::grantObject(db, kOfflineUser, "NORVA.PKG_NORVA", "EXECUTE");
    admin::grantObject(db, kOfflineUser, "NORVA_FIS.EMPRESA", "SELECT");
    admin::setClockOffset(db, 0);
}

}  // namespace

DemoSummary buildDemo(const std::string& path, const DemoOptions& options) {
    validate(options);
    const double first = firstDay(options);
    createPrivateFile(path);

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error("não foi possível criar o banco de dados " + path + ": " + sqlite3_errstr(rc));

    // A new file that is renamed into place once complete: no journal needed.
    execSql(db.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;");
    DemoSummary summary;
    summary.defaultCompany = 1;
    writeUsers(db.get(), summary);
    createSchema(db.get());

    DemoRandom random(options.seed);
    demo::Catalog catalog = demo::writeReferenceData(db.get(), random, options);
    demo::SlaughterWriter writer(db.get(), catalog);
    for (int d = 0; d < options.days; ++d) {
        double day = first + d;
        summary.dates.push_back(db::DateTime{day}.toDateText());
        for (const DemoLine& line : catalog.slaughterLines)
            summary.halfCarcasses += writer.writeDay(line, day, options.headsPerDay, random);
    }
    summary.lines = catalog.slaughterLines;
    execSql(db.get(), "COMMIT; ANALYZE; PRAGMA journal_mode=DELETE;");
    return summary;
}

}  // namespace norva::hostdb
