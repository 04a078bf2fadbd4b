#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "db/Driver.h"

namespace norva::db {

class Connection;

// A statement on a connection: its text as a list of lines, the :NAME params
// found in it, and, once opened, its result rows.
class Query : public DataSet {
public:
    explicit Query(Connection* connection = nullptr);

    Connection* connection() const { return connection_; }
    void setConnection(Connection* connection) { connection_ = connection; }

    const std::vector<std::string>& sql() const { return lines_; }
    // The lines joined with line breaks, as sent to the server.
    std::string text() const;
    // Replace or extend the text. Params are rebuilt from it: one per
    // distinct name (letter case ignored); a param whose name stays keeps its
    // declared type and value.
    void setSql(std::vector<std::string> lines);
    void setText(const std::string& text);  // split at line breaks
    void addLine(const std::string& line);
    void clearSql() { setSql({}); }

    std::vector<Param>& params() { return params_; }
    const std::vector<Param>& params() const { return params_; }
    Param* findParam(const std::string& name);
    // Throws DbError "Parameter 'X' not found" when missing.
    Param& paramByName(const std::string& name);

    // Typed setters: each sets the param's type and value.
    void setAsInteger(const std::string& name, int32_t value);
    void setAsFloat(const std::string& name, double value);
    void setAsDate(const std::string& name, DateTime value);
    void setAsDateTime(const std::string& name, DateTime value);
    void setAsString(const std::string& name, const std::string& value);
    void setNull(const std::string& name);
    // Keeps a declared type; an undeclared param takes the value's kind.
    void setValue(const std::string& name, const Variant& value);
    void setParamType(const std::string& name, DataType type);

    // Runs a statement that returns no rows; the result is the rows affected.
    int64_t execSQL();

protected:
    void doOpen(std::vector<FieldDef>& defs, std::vector<Row>& rows) override;

private:
    void rebuildParams();
    Connection& requireConnection() const;
    void checkParamsBound() const;

    Connection* connection_;
    std::vector<std::string> lines_;
    std::vector<Param> params_;
};

// The param type a value of this kind binds as when nothing was declared.
DataType dataTypeForKind(VarKind kind);

}  // namespace norva::db
