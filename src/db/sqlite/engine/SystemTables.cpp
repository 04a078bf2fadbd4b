#include "db/sqlite/engine/SystemTables.h"

#include <sodium.h>
#include <sqlite3.h>
#include <sys/mman.h>

#include <cctype>

#include "db/DbError.h"
#include "db/TextUtil.h"
#include "db/sqlite/engine/SqliteUtil.h"
#include "db/sqlite/engine/StandIn.h"

namespace norva::db::sqlite {
namespace {

// A stand-in login should cost milliseconds (tests and demos log in often),
// yet the stored value must still be a real salted, slow hash.
constexpr unsigned long long kHashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kHashMemory = 8u * 1024u * 1024u;

void ensureSodium() {
    if (sodium_init() < 0) throw DbError(0, "stand-in database: libsodium cannot start");
}

std::string hashPassword(const std::string& password) {
    if (password.empty()) throw DbError(0, "stand-in database: a password may not be empty");
    ensureSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), kHashOps, kHashMemory) != 0)
        throw DbError(0, "stand-in database: out of memory while hashing a password");
    return hash;
}

// The working memory a stored hash asks for ("$argon2id$v=19$m=8192,..."
// is 8,192 KiB); 0 when the text does not say.
size_t hashMemoryBytes(const std::string& hash) {
    const size_t at = hash.find("$m=");
    if (at == std::string::npos) return 0;
    size_t kib = 0;
    for (size_t i = at + 3; i < hash.size() && std::isdigit(static_cast<unsigned char>(hash[i])); ++i) {
        kib = kib * 10 + size_t(hash[i] - '0');
        if (kib > (size_t(1) << 32)) return 0;
    }
    return kib * 1024;
}

// Whether the process can map `bytes` more right now, the way libsodium
// maps the hash's working memory (a malloc could be served from memory the
// heap already holds and say yes where libsodium was refused).
bool memoryAvailable(size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return false;
    ::munmap(block, bytes);
    return true;
}

// crypto_pwhash_str_verify answers -1 with errno EINVAL both for a password
// that does not match and for one it could not check because the hash's
// working memory (8 MB) was refused. Only the first is a wrong password:
// telling a user so when the process is short of memory would send them to
// retype a right one. So a refusal is followed by asking for that memory
// once more: when it is not there either, the check could not be made.
bool verify(const std::string& hash, const std::string& password) {
    ensureSodium();
    if (hash.empty()) return false;
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0) return true;
    const size_t needed = hashMemoryBytes(hash);
    if (needed > 0 && !memoryAvailable(needed))
        throw DbError(4030,
                      "memória insuficiente para conferir a senha no banco substituto; "
                      "feche outros programas e tente de novo");
    return false;
}

// The stored hash of a user or role; "" when there is none.
std::string storedHash(sqlite3* db, const char* table, const char* keyColumn, const std::string& key) {
    Statement q(db,
                std::string("SELECT PASSWORD_HASH FROM ") + quoteIdentifier(table) + " WHERE " + keyColumn + " = ?1");
    q.bind(1, key);
    return q.step() ? q.text(0) : "";
}

bool tableExists(sqlite3* db, const char* table) {
    Statement q(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    q.bind(1, std::string(table));
    return q.step();
}

}  // namespace

bool isSystemTable(const std::string& name) { return startsWithIgnoreCase(name, "NORVA$"); }

bool passwordMatches(sqlite3* db, const std::string& upperUser, const std::string& password) {
    if (!tableExists(db, kUsersTable)) return false;
    return verify(storedHash(db, kUsersTable, "USER_NAME", upperUser), password);
}

RoleCheck checkRole(sqlite3* db, const std::string& upperUser, const std::string& upperRole,
                    const std::string& password) {
    if (!tableExists(db, kGrantsTable)) return RoleCheck::NotGranted;
    Statement granted(
        db, std::string("SELECT 1 FROM ") + quoteIdentifier(kGrantsTable) + " WHERE USER_NAME = ?1 AND ROLE_NAME = ?2");
    granted.bind(1, upperUser).bind(2, upperRole);
    if (!granted.step()) return RoleCheck::NotGranted;
    const std::string hash = storedHash(db, kRolesTable, "ROLE_NAME", upperRole);
    if (hash.empty()) return RoleCheck::NotGranted;
    return verify(hash, password) ? RoleCheck::Enabled : RoleCheck::WrongPassword;
}

double storedClockOffset(sqlite3* db) {
    if (!tableExists(db, kSettingsTable)) return 0;
    Statement q(db, std::string("SELECT VALUE FROM ") + quoteIdentifier(kSettingsTable) + " WHERE NAME = ?1");
    q.bind(1, std::string(kClockOffsetSetting));
    return q.step() ? sqlite3_column_double(q.get(), 0) : 0;
}

namespace admin {

void createSystemTables(sqlite3* db) {
    execSql(db, std::string("CREATE TABLE IF NOT EXISTS ") + quoteIdentifier(kUsersTable) +
                    " (USER_NAME TEXT PRIMARY KEY, PASSWORD_HASH TEXT NOT NULL);"
                    "CREATE TABLE IF NOT EXISTS " +
                    quoteIdentifier(kRolesTable) +
                    " (ROLE_NAME TEXT PRIMARY KEY, PASSWORD_HASH TEXT NOT NULL);"
                    "CREATE TABLE IF NOT EXISTS " +
                    quoteIdentifier(kGrantsTable) +
                    " (USER_NAME TEXT NOT NULL, ROLE_NAME TEXT NOT NULL,"
                    "  PRIMARY KEY (USER_NAME, ROLE_NAME));"
                    "CREATE TABLE IF NOT EXISTS " +
                    quoteIdentifier(kObjectGrantsTable) +
                    " (GRANTEE TEXT NOT NULL, OBJECT_NAME TEXT NOT NULL, PRIVILEGE TEXT NOT NULL,"
                    "  PRIMARY KEY (GRANTEE, OBJECT_NAME, PRIVILEGE));"
                    "CREATE TABLE IF NOT EXISTS " +
                    quoteIdentifier(kSettingsTable) + " (NAME TEXT PRIMARY KEY, VALUE);");
}

void addUser(sqlite3* db, const std::string& user, const std::string& password) {
    createSystemTables(db);
    Statement q(db, std::string("INSERT OR REPLACE INTO ") + quoteIdentifier(kUsersTable) +
                        " (USER_NAME, PASSWORD_HASH) VALUES (?1, ?2)");
    q.bind(1, toUpperAscii(user)).bind(2, hashPassword(password));
    q.step();
}

void addRole(sqlite3* db, const std::string& role, const std::string& password) {
    createSystemTables(db);
    Statement q(db, std::string("INSERT OR REPLACE INTO ") + quoteIdentifier(kRolesTable) +
                        " (ROLE_NAME, PASSWORD_HASH) VALUES (?1, ?2)");
    q.bind(1, toUpperAscii(role)).bind(2, hashPassword(password));
    q.step();
}

void grantObject(sqlite3* db, const std::string& grantee, const std::string& object, const std::string& privilege) {
    createSystemTables(db);
    Statement q(db, std::string("INSERT OR IGNORE INTO ") + quoteIdentifier(kObjectGrantsTable) +
                        " (GRANTEE, OBJECT_NAME, PRIVILEGE) VALUES (?1, ?2, ?3)");
    q.bind(1, toUpperAscii(grantee)).bind(2, toUpperAscii(object)).bind(3, toUpperAscii(privilege));
    q.step();
}

void grantRole(sqlite3* db, const std::string& user, const std::string& role) {
    createSystemTables(db);
    const std::string upperUser = toUpperAscii(user), upperRole = toUpperAscii(role);
    if (storedHash(db, kUsersTable, "USER_NAME", upperUser).empty())
        throw DbError(1917, "user or role '" + upperUser + "' does not exist");
    if (storedHash(db, kRolesTable, "ROLE_NAME", upperRole).empty())
        throw DbError(1919, "role '" + upperRole + "' does not exist");
    Statement q(db, std::string("INSERT OR IGNORE INTO ") + quoteIdentifier(kGrantsTable) +
                        " (USER_NAME, ROLE_NAME) VALUES (?1, ?2)");
    q.bind(1, upperUser).bind(2, upperRole);
    q.step();
}

void setClockOffset(sqlite3* db, double offsetDays) {
    createSystemTables(db);
    Statement q(db, std::string("INSERT OR REPLACE INTO ") + quoteIdentifier(kSettingsTable) +
                        " (NAME, VALUE) VALUES (?1, ?2)");
    q.bind(1, std::string(kClockOffsetSetting)).bind(2, offsetDays);
    q.step();
}

}  // namespace admin
}  // namespace norva::db::sqlite
