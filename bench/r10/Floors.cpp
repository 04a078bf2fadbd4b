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

std::chrono::nanoseconds writeBarePdf(const report::Document& doc, report::TextMeasurer& measurer,
                                      const QString& path) {
    // Every text's lines, as layout measured them, before the clock starts.
    std::vector<std::vector<std::shared_ptr<const report::TextLines>>> lines(doc.pages.size());
    for (size_t i = 0; i < doc.pages.size(); ++i)
        for (const report::DrawOp& op : doc.pages[i].ops)
            if (const auto* text = std::get_if<report::TextOp>(&op); text && !text->text.isEmpty())
                lines[i].push_back(measurer.measure(text->font, text->text, text->wrap ? text->box.width() : -1));

    const auto start = Clock::now();
    QPdfWriter writer(path);
    writer.setResolution(1200);
    if (!doc.pages.empty())
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(doc.pages[0].width / 100.0, doc.pages[0].height / 100.0), QPageSize::Millimeter),
            QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    constexpr double kUnitsPerMm = 100.0;
    const double scale = writer.resolution() / 25.4 / kUnitsPerMm;
    painter.scale(scale, scale);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) writer.newPage();
        size_t nextText = 0;
        for (const report::DrawOp& op : doc.pages[i].ops) {
            if (const auto* text = std::get_if<report::TextOp>(&op)) {
                if (text->text.isEmpty()) continue;
                const report::TextLines& measured = *lines[i][nextText++];
                painter.setPen(QColor::fromRgba(text->color));
                for (size_t l = 0; l < measured.glyphs.size(); ++l) {
                    double x = text->box.left();
                    if (text->align == report::HAlign::Right)
                        x += text->box.width() - measured.lineWidths[l];
                    else if (text->align == report::HAlign::Center)
                        x += (text->box.width() - measured.lineWidths[l]) / 2.0;
                    const QPointF at(x, text->box.top() + double(l) * measured.lineHeight);
                    for (const QGlyphRun& run : measured.glyphs[l]) painter.drawGlyphRun(at, run);
                }
            } else if (const auto* rect = std::get_if<report::RectOp>(&op)) {
                painter.setPen(qAlpha(rect->pen) ? QPen(QColor::fromRgba(rect->pen), rect->penWidth) : QPen(Qt::NoPen));
                painter.setBrush(qAlpha(rect->fill) ? QBrush(QColor::fromRgba(rect->fill)) : QBrush(Qt::NoBrush));
                painter.drawRect(QRectF(rect->box));
            } else if (const auto* line = std::get_if<report::LineOp>(&op)) {
                painter.setPen(QPen(QColor::fromRgba(line->pen), line->penWidth));
                painter.drawLine(QPointF(line->from), QPointF(line->to));
            } else if (const auto* image = std::get_if<report::ImageOp>(&op)) {
                painter.drawImage(QRectF(image->box), image->image);
            }
        }
    }
    painter.end();
    return Clock::now() - start;
}

}  // namespace norva::bench
