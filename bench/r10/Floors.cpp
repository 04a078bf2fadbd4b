#include "Floors.h"

#include <sqlite3.h>

#include <memory>
#include <set>
#include <stdexcept>

#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "db/SqlQuote.h"
#include "db/sqlite/Bridge.h"
#include "db/sqlite/engine/HostRoutines.h"
#include "db/sqlite/engine/OracleBuiltins.h"
#include "db/sqlite/engine/SessionState.h"
#include "db/sqlite/engine/SqliteCatalog.h"
#include "db/sqlite/engine/SqliteUtil.h"
#include "db/sqlite/engine/ValueBinding.h"
#include "hostdb/HostRoutines.h"

namespace norva::bench {

namespace {

using Clock = std::chrono::steady_clock;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

struct Prepared {
    std::vector<sqlite3_stmt*> statements;
    std::vector<std::vector<std::string>> names;
    const std::vector<db::Param>* params = nullptr;
};

std::string keyOf(const SentStatement& s) {
    std::string key = s.sql;
    for (const db::Param& p : s.params)
        key += '\x1f' + p.name + '=' + (p.value.isNull() ? std::string("\x1e") : p.value.asString());
    return key;
}

void runAll(sqlite3* db, const db::sqlite::Translation& t, const std::vector<db::Param>& params) {
    for (size_t i = 0; i < t.sqliteSql.size(); ++i) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, t.sqliteSql[i].c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("plain replay: ") + sqlite3_errmsg(db));
        db::sqlite::bindParams(stmt, t.paramNames[i], params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("plain replay: ") + sqlite3_errmsg(db));
    }
}

}  // namespace

PlainReplay replayInPlainSqlite(const std::string& databasePath, const std::string& userName,
                                const std::vector<SentStatement>& setup, const std::vector<SentStatement>& sent) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(databasePath.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK) throw std::runtime_error("plain replay: cannot open " + databasePath);
    using namespace db::sqlite;
    using db::quoteIdentifier;
    execSql(db.get(), "PRAGMA case_sensitive_like = ON");
    execSql(db.get(), std::string("CREATE TEMP TABLE ") + quoteIdentifier(kClausulaInTable) + " " + kClausulaInColumns +
                          "; CREATE INDEX temp." + quoteIdentifier(std::string(kClausulaInTable) + "_CHAVE") + " ON " +
                          quoteIdentifier(kClausulaInTable) + " (CHAVE)");
    SessionState state;
    state.db = db.get();
    state.userName = userName;
    state.roleEnabled = true;
    const RoutineSet routines = hostdb::hostRoutines();
    registerOracleBuiltins(db.get(), &state);
    const auto bindings = registerHostRoutines(db.get(), &state, routines);
    const SqliteCatalog catalog(db.get(), routines);

    auto translated = [&](const SentStatement& s) { return translate(s.sql, catalog, bindTypesOf(s.params)); };
    for (const SentStatement& s : setup) runAll(db.get(), translated(s), s.params);

    // Translated first: what is timed is SQLite's own work.
    std::set<std::string> seen;
    std::vector<std::pair<Translation, const SentStatement*>> distinct;
    for (const SentStatement& s : sent)
        if (seen.insert(keyOf(s)).second) distinct.emplace_back(translated(s), &s);

    PlainReplay replay;
    const auto start = Clock::now();
    for (const auto& [t, s] : distinct) runAll(db.get(), t, s->params);
    replay.took = Clock::now() - start;
    replay.statements = distinct.size();
    return replay;
}

std::chrono::nanoseconds writeMinimalPdf(const report::Document& doc, const QString& path) {
    const auto start = Clock::now();
    QPdfWriter writer(path);
    writer.setResolution(1200);
    if (!doc.pages.empty())
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(doc.pages[0].width / 100.0, doc.pages[0].height / 100.0), QPageSize::Millimeter),
            QPageLayout::Portrait, QMarginsF()));
    constexpr double kUnitsPerMm = 100.0;
    QPainter painter(&writer);
    const double scale = writer.resolution() / 25.4 / kUnitsPerMm;
    painter.scale(scale, scale);
    QHash<int, QFont> fonts;
    int currentSize = -1;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) writer.newPage();
        for (const report::DrawOp& op : doc.pages[i].ops) {
            if (const auto* text = std::get_if<report::TextOp>(&op)) {
                if (text->font.centiPoints != currentSize) {
                    auto font = fonts.find(text->font.centiPoints);
                    if (font == fonts.end()) font = fonts.insert(text->font.centiPoints, text->font.toQFont());
                    painter.setFont(*font);
                    currentSize = text->font.centiPoints;
                }
                painter.drawText(QPointF(text->box.left(), text->box.bottom()), text->text);
            } else if (const auto* rect = std::get_if<report::RectOp>(&op)) {
                painter.drawRect(rect->box);
            } else if (const auto* line = std::get_if<report::LineOp>(&op)) {
                painter.drawLine(line->from, line->to);
            } else if (const auto* image = std::get_if<report::ImageOp>(&op)) {
                painter.drawImage(image->box, image->image);
            }
        }
    }
    painter.end();
    return Clock::now() - start;
}

}  // namespace norva::bench
