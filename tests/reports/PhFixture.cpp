/*
 * Builds one demo database for the whole test program and connects the data module to it through a
 * driver that wraps the SQLite one. Statements sent through that connection pass a counter, and
 * queries also pass an optional hook, before they reach the real session. Suite set-up registers
 * the drivers, opens the connection and creates the search dialog, and the query helpers then
 * depend on that connection. The counter and the hook are globals shared by the sessions of the
 * counting driver, so they carry over from one test to the next.
 */
#include "PhFixture.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTimer>

#include "data/ModuleSettings.h"
#include "data/StartUp.h"
#include "data/U_Global_Library.h"
#include "db/Driver.h"
#include "db/Query.h"
#include "report/DesignJson.h"
#include "search/C_PesquisaGlobal7Report.h"

namespace norva::reports::ph::test {

namespace {

// Never reset: a test takes a reading before and after a run and subtracts, e.g. 120 then 131
// means 11 statements.
std::atomic<long long> g_statements{0};
std::function<void(const std::string&)> g_beforeStatement;

// The stand-in, counting what is sent through it: a run's cost is told by
// its statements, whatever the machine's speed.
class CountingSession : public db::Session {
public:
    explicit CountingSession(std::unique_ptr<db::Session> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<db::Cursor> openQuery(const std::string& sql, const std::vector<db::Param>& params) override {
        // Counted before the hook runs, so a query that the hook fails by throwing still counts,
        // though it never reaches the inner session.
        ++g_statements;
        if (g_beforeStatement) g_beforeStatement(sql);
        return inner_->openQuery(sql, params);
    }
    int64_t execute(const std::string& sql, const std::vector<db::Param>& params) override {
        // Counted like a query, but not shown to the hook, which sees only what goes through
        // openQuery.
        ++g_statements;
        return inner_->execute(sql, params);
    }
    bool alive() const override { return inner_->alive(); }

private:
    std::unique_ptr<db::Session> inner_;
};

class CountingDriver : public db::Driver {
public:
    std::string id() const override { return "Contador"; }
    std::unique_ptr<db::Session> connect(const db::ConnectionParams& params) override {
        // Looked up at the first connect and kept for later ones, so "SQLite" must be registered
        // by then; SetUpTestSuite registers the drivers before it opens the connection.
        if (!inner_) inner_ = db::DriverRegistry::create("SQLite");
        return std::make_unique<CountingSession>(inner_->connect(params));
    }

private:
    std::unique_ptr<db::Driver> inner_;
};

// A few carcasses of the day the tests report that the classification has
// not reached yet, as happens at a plant in the middle of a shift.
void leaveUnclassified(const std::string& path, int64_t linha, const std::string& dia) {
    db::DateTime day;
    db::DateTime::parseDateText(dia, day);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
    const std::string sql =
        "UPDATE \"NORVA_PEC.REGISTRO_ABATE\" SET RESULTADO_CLASSIFICACAO = NULL WHERE ID_REGISTRO_ABATE IN ("
        " SELECT I.ID_REGISTRO_ABATE FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"
        " JOIN \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\" H ON H.ID_HISTORICO_ABERTURA_CAMARA = "
        "I.ID_HISTORICO_ABERTURA_CAMARA"
        " WHERE H.ID_LINHA_PRODUCAO = " +
        std::to_string(linha) + " AND H.DATA_ABATE = " + std::to_string(static_cast<long long>(day.days)) +
        " ORDER BY I.ID_REGISTRO_ABATE LIMIT 3)";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text; the throw waits until the database is closed,
    // so a failed update leaves no open handle.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("fixture: " + message);
}

}  // namespace

const DemoPlant& DemoPlant::get() {
    // Declared before the plant so that the directory exists when the database is written, and is
    // removed only when the program ends.
    static QTemporaryDir folder;
    static const DemoPlant plant = [] {
        hostdb::DemoRequest request;
        request.databasePath = folder.filePath(QStringLiteral("plant.db")).toStdString();
        request.options.seed = 7;
        request.options.headsPerDay = 40;
        request.options.days = 2;
        request.options.chambers = 4;
        DemoPlant p;
        p.files = hostdb::createDemoDatabase(request);
        p.linha = p.files.summary.lines.at(0).id;
        p.dia = p.files.summary.dates.back();
        // The day before back() only because two days are asked for; with three, front() would be
        // two entries earlier.
        p.outroDia = p.files.summary.dates.front();
        leaveUnclassified(p.files.databasePath, p.linha, p.dia);
        return p;
    }();
    return plant;
}

long long statementsSent() { return g_statements; }

void setBeforeQuery(std::function<void(const std::string& sql)> hook) { g_beforeStatement = std::move(hook); }

void PhTest::SetUpTestSuite() {
    data::registerDrivers();
    db::DriverRegistry::add("Contador", [] { return std::make_unique<CountingDriver>(); });
    const DemoPlant& plant = DemoPlant::get();
    data::startDataModule();
    data::Global_Library->setSettings(data::ModuleSettings::load(plant.files.settingsPath));
    auto& c = data::Global_Library->DBXConnection;
    const auto& summary = plant.files.summary;
    data::applyConnection(c, {"sqlite:" + plant.files.databasePath, summary.userName, summary.userPassword,
                              std::to_string(summary.defaultCompany)});
    // Set after applyConnection and before open, so that the connection opens through the counting
    // driver.
    c.setDriverId("Contador");
    c.open();
    search::F_PesquisaGlobal7Report = new search::TF_PesquisaGlobal7Report();
}

// The dialog goes before the data module, the reverse of set-up. The demo plant stays, and the
// next suite connects to the same database.
void PhTest::TearDownTestSuite() {
    delete search::F_PesquisaGlobal7Report;
    search::F_PesquisaGlobal7Report = nullptr;
    delete data::Global_Library;
    data::Global_Library = nullptr;
}

// An empty result gives 0, which a caller cannot tell from a stored 0.
double PhTest::number(const std::string& sql) {
    db::Query q(&data::Global_Library->DBXConnection);
    q.setText(sql);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asFloat();
}

// A key with no rows gives an empty vector, not an error.
std::vector<std::string> PhTest::keyTexts(int chave) {
    db::Query q(&data::Global_Library->DBXConnection);
    q.setText("SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = " + std::to_string(chave));
    q.open();
    std::vector<std::string> result;
    for (; !q.eof(); q.next()) result.push_back(q.field(0).asString());
    return result;
}

std::vector<double> PhTest::keyNumbers(int chave) {
    db::Query q(&data::Global_Library->DBXConnection);
    q.setText("SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = " + std::to_string(chave));
    q.open();
    std::vector<double> result;
    for (; !q.eof(); q.next()) result.push_back(q.field(0).asFloat());
    return result;
}

// Throws on unreadable text, so a mistyped date stops the test instead of running it on a default
// date.
db::DateTime PhTest::date(const std::string& text) {
    db::DateTime d;
    if (!db::DateTime::parseDateText(text, d)) throw std::invalid_argument("not a date: " + text);
    return d;
}

// An empty NORVA_TEST_DATA counts as unset, and both fall back to the folder compiled in.
QString testDesignPath() {
    // ctest sets NORVA_TEST_DATA; run by hand, the build knows the folder too.
    const QByteArray folder =
        qEnvironmentVariableIsEmpty("NORVA_TEST_DATA") ? QByteArray(NORVA_TEST_DATA_DIR) : qgetenv("NORVA_TEST_DATA");
    return QString::fromLocal8Bit(folder) + QStringLiteral("/data/r10_teste.json");
}

FormWithTestDesign::FormWithTestDesign() {
    ppRelatorio.setDesign(report::loadDesign(testDesignPath()));
    // Written onto the loaded design, so it must follow setDesign. A test that sets another design
    // loses it and has to name the handler in its own JSON.
    ppRelatorio.design().detail->beforePrint = QStringLiteral("porAbertura");
}

void FormWithTestDesign::bindReportHandlers(report::HandlerRegistry& handlers) {
    handlers.bind(QStringLiteral("porAbertura"), [this](report::EventArgs&) {
        // Read at each call, so a test may assign or swap the function after the form is built;
        // while it is empty the band prints with nothing run.
        if (porAbertura) porAbertura();
    });
}

}  // namespace norva::reports::ph::test
