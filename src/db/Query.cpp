/*
 * Holds a statement as lines, keeps a param list in step with the binds found in it, and runs it
 * through the connection's session. Every change of text goes through setSql(), which closes the
 * dataset, stores the lines and rebuilds the params. Values are then set by name, and doOpen() or
 * execSQL() checks the connection, the text and the params before sending anything. doOpen() also
 * turns the cursor's columns into field definitions and converts each fetched value to its field's
 * type.
 */
#include "db/Query.h"

#include <unordered_set>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ParamScanner.h"
#include "db/TextUtil.h"
#include "db/ValueConvert.h"

namespace norva::db {

Query::Query(Connection* connection) : connection_(connection) {}

std::string Query::text() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += lines_[i];
    }
    return out;
}

void Query::setSql(std::vector<std::string> lines) {
    // Rows already open belong to the old text, so they go first. The lines must be stored before
    // the rebuild, which scans text().
    close();
    lines_ = std::move(lines);
    rebuildParams();
}

void Query::setText(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets a trailing line break yield a last empty line: "a\n" becomes "a" and "".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    // The loop yields one empty line for an empty text; dropping it keeps lines_.empty() true,
    // which the run methods test for a missing statement.
    if (text.empty()) lines.clear();
    setSql(std::move(lines));
}

void Query::addLine(const std::string& line) {
    auto lines = lines_;
    lines.push_back(line);
    setSql(std::move(lines));
}

// Scans the joined text rather than single lines, because a literal or comment may span several.
// The old params_ stays in place until the end so that findParam() can still look up earlier types
// and values.
void Query::rebuildParams() {
    std::vector<Param> rebuilt;
    std::unordered_set<std::string> seen;
    for (const ParamRef& ref : scanParams(text())) {
        // The first spelling wins: ":id" followed by ":ID" gives one param, named "id" unless an
        // earlier param is carried over with its own spelling.
        if (!seen.insert(toUpperAscii(ref.name)).second) continue;
        if (Param* old = findParam(ref.name)) {
            rebuilt.push_back(*old);
        } else {
            rebuilt.push_back(Param{ref.name, DataType::Unknown, Variant{}});
        }
    }
    params_ = std::move(rebuilt);
}

// The pointer refers into params_, so it must not be kept across a change of the statement text.
Param* Query::findParam(const std::string& name) {
    for (Param& p : params_)
        if (equalsIgnoreCase(p.name, name)) return &p;
    return nullptr;
}

Param& Query::paramByName(const std::string& name) {
    if (Param* p = findParam(name)) return *p;
    throw DbError(0, "Parameter '" + name + "' not found");
}

// Unsigned kinds go to a wider signed type where one is needed: a Word of 65535 does not fit
// Int16, and a LongWord can exceed Int32. Kinds not listed stay Unknown.
DataType dataTypeForKind(VarKind kind) {
    switch (kind) {
        case VarKind::SmallInt: return DataType::Int16;
        case VarKind::Integer: return DataType::Int32;
        case VarKind::Byte: return DataType::Byte;
        case VarKind::ShortInt: return DataType::SByte;
        case VarKind::Word: return DataType::Int32;
        case VarKind::LongWord:
        case VarKind::Int64:
        case VarKind::UInt64: return DataType::Int64;
        case VarKind::Single: return DataType::Single;
        case VarKind::Double: return DataType::Double;
        case VarKind::Currency: return DataType::Currency;
        case VarKind::DateTime: return DataType::DateTime;
        case VarKind::Boolean: return DataType::Boolean;
        case VarKind::AnsiString: return DataType::AnsiString;
        case VarKind::UnicodeString:
        case VarKind::OleStr: return DataType::WideString;
        default: return DataType::Unknown;
    }
}

void Query::setAsInteger(const std::string& name, int32_t value) {
    Param& p = paramByName(name);
    p.type = DataType::Int32;
    p.value = Variant::fromInteger(value);
}

void Query::setAsFloat(const std::string& name, double value) {
    Param& p = paramByName(name);
    p.type = DataType::Double;
    p.value = Variant::fromDouble(value);
}

void Query::setAsDate(const std::string& name, DateTime value) {
    Param& p = paramByName(name);
    p.type = DataType::Date;
    // The time of day is cut off, so the bound value agrees with the Date type.
    p.value = Variant::fromDateTime(value.datePart());
}

void Query::setAsDateTime(const std::string& name, DateTime value) {
    Param& p = paramByName(name);
    p.type = DataType::DateTime;
    p.value = Variant::fromDateTime(value);
}

void Query::setAsString(const std::string& name, const std::string& value) {
    Param& p = paramByName(name);
    p.type = DataType::WideString;
    p.value = Variant::fromUnicodeString(value);
}

// The type is left as it was, so a declared param stays typed while null.
void Query::setNull(const std::string& name) { paramByName(name).value = Variant::null(); }

void Query::setValue(const std::string& name, const Variant& value) {
    Param& p = paramByName(name);
    // The first value fixes the type of an undeclared param; a later value of another kind does
    // not change it.
    if (p.type == DataType::Unknown) p.type = dataTypeForKind(value.kind());
    p.value = value;
}

void Query::setParamType(const std::string& name, DataType type) { paramByName(name).type = type; }

Connection& Query::requireConnection() const {
    if (!connection_) throw DbError(0, (name().empty() ? "Query" : name()) + ": no connection");
    return *connection_;
}

void Query::checkParamsBound() const {
    // A forgotten bind would otherwise run silently as NULL.
    for (const Param& p : params_)
        if (p.type == DataType::Unknown && p.value.isEmpty())
            throw DbError(0, "Parameter '" + p.name + "' has no value");
}

void Query::doOpen(std::vector<FieldDef>& defs, std::vector<Row>& rows) {
    Connection& conn = requireConnection();
    if (lines_.empty()) throw DbError(0, "Query has no statement text");
    checkParamsBound();
    auto cursor = conn.session().openQuery(text(), params_);
    if (!cursor) throw DbError(0, "Statement returned no result set");

    // Holds upper-cased names, so columns differing only in case also collide: "ID", "id", "ID"
    // become "ID", "id_1", "ID_2".
    std::unordered_set<std::string> names;
    for (const ColumnInfo& col : cursor->columns()) {
        FieldDef def;
        def.name = col.name;
        // The server may repeat a name (two "ID" columns): keep them apart.
        for (int n = 1; !names.insert(toUpperAscii(def.name)).second; ++n)
            def.name = col.name + "_" + std::to_string(n);
        def.type = conn.mapRules() ? applyMapRules(col.type, col.precision, col.scale) : col.type;
        def.size = col.size;
        def.precision = col.precision;
        def.scale = col.scale;
        defs.push_back(def);
    }
    Row raw;
    while (cursor->fetch(raw)) {
        // Starting from nulls covers both null values, which skip conversion, and a fetched row
        // shorter than the column list.
        Row row(defs.size(), Variant::null());
        for (size_t i = 0; i < defs.size() && i < raw.size(); ++i)
            if (!raw[i].isNullOrEmpty()) row[i] = convertToType(raw[i], defs[i].type, defs[i].precision, defs[i].scale);
        rows.push_back(std::move(row));
    }
}

int64_t Query::execSQL() {
    Connection& conn = requireConnection();
    if (lines_.empty()) throw DbError(0, "Query has no statement text");
    checkParamsBound();
    return conn.session().execute(text(), params_);
}

}  // namespace norva::db
