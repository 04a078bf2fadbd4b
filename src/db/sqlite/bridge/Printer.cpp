#include "db/sqlite/bridge/Printer.h"

#include "db/SqlQuote.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

using K = Bound::Kind;
using Seen = std::function<void(const Bound&, const std::string&)>;

class Printer {
public:
    explicit Printer(const Seen* seen) : seen_(seen) {}

    std::string node(const Bound& n) {
        std::string out = spell(n);
        if (seen_) (*seen_)(n, out);
        return out;
    }

private:
    std::string list(const std::vector<BoundPtr>& args, size_t from = 0) {
        std::string out;
        for (size_t k = from; k < args.size(); ++k) out += (k > from ? ", " : "") + node(*args[k]);
        return out;
    }

    std::string window(const BoundWindow& w) {
        std::string out;
        for (size_t k = 0; k < w.partitionBy.size(); ++k) out += (k ? ", " : "PARTITION BY ") + node(*w.partitionBy[k]);
        for (size_t k = 0; k < w.orderBy.size(); ++k) {
            const BoundOrderKey& key = w.orderBy[k];
            out += (k ? ", " : (out.empty() ? "ORDER BY " : " ORDER BY ")) + node(*key.expr) +
                   (key.descending ? " DESC" : " ASC") + (key.nullsFirst ? " NULLS FIRST" : " NULLS LAST");
        }
        return out + w.frameSql;
    }

    std::string call(const Bound& n) {
        std::string inner = n.star ? "*" : (n.distinct ? "DISTINCT " : "") + list(n.args);
        std::string out = n.name + "(" + inner + ")";
        if (n.window) out += " OVER (" + window(*n.window) + ")";
        return out;
    }

    std::string caseExpr(const Bound& n) {
        std::string out = "CASE";
        const size_t pairsEnd = n.args.size() - (n.hasElse ? 1 : 0);
        for (size_t k = 0; k + 1 < pairsEnd; k += 2)
            out += " WHEN " + node(*n.args[k]) + " THEN " + node(*n.args[k + 1]);
        if (n.hasElse) out += " ELSE " + node(*n.args.back());
        return out + " END";
    }

    std::string inQuery(const Bound& n) {
        std::string sub = "(" + n.query->sql + ")";
        if (!n.name.empty())
            sub = "(SELECT " + n.name + "(v." + quoteIdentifier(n.query->columns[0].name) + ") FROM " + sub + " AS v)";
        return "(" + node(*n.args[0]) + (n.negated ? " NOT IN " : " IN ") + sub + ")";
    }

    // x op ANY (query) is true when one comparison is, false when all are
    // false (or there is none); x op ALL (query) is true when all are (or
    // there is none), false when one is false. Otherwise NULL, as with any
    // comparison involving NULL. args[1] is the comparison with one row.
    std::string quantified(const Bound& n) {
        const std::string left = node(*n.args[0]);
        const std::string test = node(*n.args[1]);
        const std::string value = n.text;
        const std::string some = "EXISTS (SELECT 1 FROM (" + n.query->sql + ") AS " + n.name;
        const std::string unknown = "WHEN " + left + " IS NULL OR " + some + " WHERE " + value + " IS NULL) THEN NULL";
        if (n.any)
            return "(CASE WHEN " + some + " WHERE " + test + ") THEN 1 WHEN NOT " + some + ") THEN 0 " + unknown +
                   " ELSE 0 END)";
        return "(CASE WHEN NOT " + some + ") THEN 1 WHEN " + some + " WHERE NOT " + test + ") THEN 0 " + unknown +
               " ELSE 1 END)";
    }

    std::string spell(const Bound& n) {
        switch (n.kind) {
            case K::Column:
            case K::Literal: return n.sql;
            case K::Bind: return "?" + std::to_string(n.slot);
            case K::Not: return "NOT (" + node(*n.args[0]) + ")";
            case K::Negate: return "-(" + node(*n.args[0]) + ")";
            case K::Logical:
            case K::Arith:
            case K::Compare: return "(" + node(*n.args[0]) + " " + n.op + " " + node(*n.args[1]) + ")";
            case K::Between:
                return "(" + node(*n.args[0]) + (n.negated ? " NOT BETWEEN " : " BETWEEN ") + node(*n.args[1]) +
                       " AND " + node(*n.args[2]) + ")";
            case K::Call: return call(n);
            case K::Convert: return n.name + "(" + list(n.args) + ")";
            case K::SqlCast: return "CAST(" + node(*n.args[0]) + " AS " + n.name + ")";
            case K::Case: return caseExpr(n);
            case K::InList:
                return "(" + node(*n.args[0]) + (n.negated ? " NOT IN (" : " IN (") + list(n.args, 1) + "))";
            case K::InQuery: return inQuery(n);
            case K::Exists: return "EXISTS (" + n.query->sql + ")";
            case K::Scalar:
                return "(SELECT ORA_SCALAR(" + n.name + "." + quoteIdentifier(n.query->columns[0].name) + ") FROM (" +
                       n.query->sql + ") AS " + n.name + ")";
            case K::Quantified: return quantified(n);
            case K::Like: {
                std::string out = node(*n.args[0]) + (n.negated ? " NOT LIKE " : " LIKE ") + node(*n.args[1]);
                if (n.args.size() > 2) out += " ESCAPE " + node(*n.args[2]);
                return "(" + out + ")";
            }
            case K::IsNull: return "(" + node(*n.args[0]) + (n.negated ? " IS NOT NULL)" : " IS NULL)");
            case K::Cast:
            case K::Extract:
            case K::TrimFrom: break;
        }
        // Those three are always rewritten into calls before printing.
        fail(600, "internal error: expression not rewritten");
    }

    const Seen* seen_;
};

}  // namespace

std::string print(const Bound& n) { return Printer(nullptr).node(n); }

std::string print(const Bound& n, const Seen& seen) { return Printer(&seen).node(n); }

}  // namespace norva::db::sqlite::bridge
