#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/Driver.h"
#include "db/sqlite/engine/StandIn.h"

namespace norva::db::sqlite::test {

// A small stand-in database made for one test: two chambers, three chamber
// openings, user OPERADOR (granted NORVA_USER) and user VISITA (no grant),
// plus the host routines the session set-up calls.
class StandInFixture {
public:
    StandInFixture();
    ~StandInFixture();

    const std::string& path() const { return path_; }
    ConnectionParams params(const std::string& user = "operador", const std::string& password = "senha-operador") const;
    std::unique_ptr<Session> connect(const std::string& user = "operador",
                                     const std::string& password = "senha-operador");
    // Runs SQL on the file directly, beside any session.
    void exec(const std::string& sql);
    // SET ROLE and the Brazilian language settings, as the module's set-up does.
    static void setUpSession(Session& session);
    // All rows of a query, each value as text ("<null>" for null).
    static std::vector<std::vector<std::string>> rows(Session& session, const std::string& sql,
                                                      const std::vector<Param>& params = {});

    static constexpr const char* kRolePassword = "role-password-1";

private:
    std::filesystem::path dir_;
    std::string path_;
    StandInDriver driver_;
};

}  // namespace norva::db::sqlite::test
