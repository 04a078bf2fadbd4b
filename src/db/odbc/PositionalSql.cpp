/*
 * Rewrites named binds as positional markers by copying the text between them and noting the
 * matching param for each.
 */
#include "db/odbc/PositionalSql.h"

#include "db/DbError.h"
#include "db/ParamScanner.h"
#include "db/TextUtil.h"

namespace norva::db::odbc {

namespace {

const Param* findParam(const std::vector<Param>& params, const std::string& name) {
    for (const Param& p : params)
        if (equalsIgnoreCase(p.name, name)) return &p;
    return nullptr;
}

}  // namespace

// The result points into params, which must outlive it. "A=:ID OR B=:ID" becomes "A=? OR B=?" with
// the same pointer twice.
PositionalSql toPositional(const std::string& sql, const std::vector<Param>& params) {
    PositionalSql out;
    size_t copied = 0;
    for (const ParamRef& ref : scanParams(sql)) {
        const Param* param = findParam(params, ref.name);
        if (!param) throw DbError(0, "Parameter '" + ref.name + "' is used in the statement but not bound");
        out.sql.append(sql, copied, ref.offset - copied);
        out.sql += '?';
        copied = ref.offset + ref.length;
        out.params.push_back(param);
    }
    // Copies the text after the last bind, or the whole statement when there is none.
    out.sql.append(sql, copied, std::string::npos);
    return out;
}

}  // namespace norva::db::odbc
