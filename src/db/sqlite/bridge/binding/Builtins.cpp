#include "db/sqlite/bridge/binding/Builtins.h"

namespace norva::db::sqlite::bridge {

namespace {

using E = Builtin::Emit;
using R = Builtin::Result;

constexpr Builtin kBuiltins[] = {
    {"SUBSTR", E::Plain, "ORA_SUBSTR", 2, 3, "TN", R::TextOfArg0},
    {"TRIM", E::Plain, "ORA_TRIM", 1, 1, "T", R::TextOfArg0},
    {"LTRIM", E::Plain, "ORA_LTRIM", 1, 2, "T", R::TextOfArg0},
    {"RTRIM", E::Plain, "ORA_RTRIM", 1, 2, "T", R::TextOfArg0},
    {"REPLACE", E::Plain, "ORA_REPLACE", 2, 3, "T", R::Text},
    {"UPPER", E::Plain, "ORA_UPPER", 1, 1, "T", R::TextOfArg0},
    {"LOWER", E::Plain, "ORA_LOWER", 1, 1, "T", R::TextOfArg0},
    {"INITCAP", E::Plain, "ORA_INITCAP", 1, 1, "T", R::TextOfArg0},
    {"LENGTH", E::Plain, "ORA_LENGTH", 1, 1, "T", R::WholeNumber},
    {"INSTR", E::Plain, "ORA_INSTR", 2, 4, "TTN", R::WholeNumber},
    {"LPAD", E::Plain, "ORA_LPAD", 2, 3, "TNT", R::Text},
    {"RPAD", E::Plain, "ORA_RPAD", 2, 3, "TNT", R::Text},
    {"TO_CHAR", E::ToChar, "", 1, 3, "AT", R::Text},
    {"TO_DATE", E::Plain, "ORA_TO_DATE", 1, 3, "T", R::Date},
    {"TO_NUMBER", E::Plain, "ORA_TO_NUMBER", 1, 3, "T", R::Number},
    {"TRUNC", E::TruncRound, "TRUNC", 1, 2, "A", R::SameAsArg0},
    {"ROUND", E::TruncRound, "ROUND", 1, 2, "A", R::SameAsArg0},
    {"MOD", E::Plain, "ORA_MOD", 2, 2, "N", R::Number},
    {"ABS", E::Plain, "ORA_ABS", 1, 1, "N", R::SameAsArg0},
    {"SIGN", E::Plain, "ORA_SIGN", 1, 1, "N", R::WholeNumber},
    {"FLOOR", E::Plain, "ORA_FLOOR", 1, 1, "N", R::WholeNumber},
    {"CEIL", E::Plain, "ORA_CEIL", 1, 1, "N", R::WholeNumber},
    {"POWER", E::Plain, "ORA_POWER", 2, 2, "N", R::Number},
    {"ADD_MONTHS", E::Plain, "ORA_ADD_MONTHS", 2, 2, "DN", R::Date},
    {"LAST_DAY", E::Plain, "ORA_LAST_DAY", 1, 1, "D", R::Date},
    {"MONTHS_BETWEEN", E::Plain, "ORA_MONTHS_BETWEEN", 2, 2, "D", R::Number},
    {"GREATEST", E::Plain, "ORA_GREATEST", 1, -1, "A", R::SameAsArg0},
    {"LEAST", E::Plain, "ORA_LEAST", 1, -1, "A", R::SameAsArg0},
    {"COALESCE", E::Plain, "COALESCE", 2, -1, "A", R::SameAsArg0},
    {"NULLIF", E::Plain, "NULLIF", 2, 2, "A", R::SameAsArg0},
    {"NVL", E::Nvl, "COALESCE", 2, 2, "A", R::SameAsArg0},
    {"NVL2", E::Nvl2, "", 3, 3, "A", R::SameAsArg0},
    {"DECODE", E::Decode, "", 3, -1, "A", R::SameAsArg0},
    {"COUNT", E::Aggregate, "COUNT", 1, 1, "A", R::WholeNumber},
    {"SUM", E::Aggregate, "SUM", 1, 1, "N", R::Number},
    {"AVG", E::Aggregate, "AVG", 1, 1, "N", R::Number},
    {"MIN", E::Aggregate, "MIN", 1, 1, "A", R::SameAsArg0},
    {"MAX", E::Aggregate, "MAX", 1, 1, "A", R::SameAsArg0},
    {"VARIANCE", E::Aggregate, "ORA_VARIANCE", 1, 1, "N", R::Number},
    {"VAR_POP", E::Aggregate, "ORA_VAR_POP", 1, 1, "N", R::Number},
    {"VAR_SAMP", E::Aggregate, "ORA_VAR_SAMP", 1, 1, "N", R::Number},
    {"STDDEV", E::Aggregate, "ORA_STDDEV", 1, 1, "N", R::Number},
    {"STDDEV_POP", E::Aggregate, "ORA_STDDEV_POP", 1, 1, "N", R::Number},
    {"STDDEV_SAMP", E::Aggregate, "ORA_STDDEV_SAMP", 1, 1, "N", R::Number},
    {"COVAR_POP", E::Aggregate, "ORA_COVAR_POP", 2, 2, "N", R::Number},
    {"COVAR_SAMP", E::Aggregate, "ORA_COVAR_SAMP", 2, 2, "N", R::Number},
    {"CORR", E::Aggregate, "ORA_CORR", 2, 2, "N", R::Number},
    {"REGR_SLOPE", E::Aggregate, "ORA_REGR_SLOPE", 2, 2, "N", R::Number},
    {"REGR_INTERCEPT", E::Aggregate, "ORA_REGR_INTERCEPT", 2, 2, "N", R::Number},
    {"GROUPING", E::Grouping, "ORA_GROUPING", 1, 1, "A", R::WholeNumber},
    {"GROUPING_ID", E::Grouping, "ORA_GROUPING", 1, -1, "A", R::WholeNumber},
    {"MEDIAN", E::Aggregate, "ORA_MEDIAN", 1, 1, "N", R::Number},
    {"PERCENTILE_CONT", E::Percentile, "ORA_PERCENTILE_CONT", 1, 1, "N", R::Number},
    {"PERCENTILE_DISC", E::Percentile, "ORA_PERCENTILE_DISC", 1, 1, "N", R::Number},
    {"ROW_NUMBER", E::Ranking, "ROW_NUMBER", 0, 0, "A", R::WholeNumber},
    {"RANK", E::Ranking, "RANK", 0, 0, "A", R::WholeNumber},
    {"DENSE_RANK", E::Ranking, "DENSE_RANK", 0, 0, "A", R::WholeNumber},
    {"LAG", E::Navigation, "LAG", 1, 3, "ANA", R::SameAsArg0},
    {"LEAD", E::Navigation, "LEAD", 1, 3, "ANA", R::SameAsArg0},
    {"FIRST_VALUE", E::Navigation, "FIRST_VALUE", 1, 1, "A", R::SameAsArg0},
    {"LAST_VALUE", E::Navigation, "LAST_VALUE", 1, 1, "A", R::SameAsArg0},
    {"LISTAGG", E::ListAgg, "ORA_LISTAGG", 1, 2, "T", R::Text},
    {"CHR", E::Plain, "ORA_CHR", 1, 1, "N", R::Text},
    {"TRANSLATE", E::Plain, "ORA_TRANSLATE", 3, 3, "T", R::TextOfArg0},
    {"SQRT", E::Plain, "ORA_SQRT", 1, 1, "N", R::Number},
    {"LN", E::Plain, "ORA_LN", 1, 1, "N", R::Number},
    {"EXP", E::Plain, "ORA_EXP", 1, 1, "N", R::Number},
    {"LOG", E::Plain, "ORA_LOG", 2, 2, "NN", R::Number},
    {"PERCENT_RANK", E::Ranking, "PERCENT_RANK", 0, 0, "A", R::Number},
    {"CUME_DIST", E::Ranking, "CUME_DIST", 0, 0, "A", R::Number},
    {"NTILE", E::Ranking, "NTILE", 1, 1, "A", R::WholeNumber},
    {"NTH_VALUE", E::Navigation, "NTH_VALUE", 2, 2, "A", R::SameAsArg0},
    {"RATIO_TO_REPORT", E::Ranking, "RATIO_TO_REPORT", 1, 1, "N", R::Number},
    {"REGEXP_LIKE", E::Plain, "ORA_REGEXP_LIKE", 2, 3, "T", R::WholeNumber},
    {"REGEXP_COUNT", E::Plain, "ORA_REGEXP_COUNT", 2, 4, "TTNT", R::WholeNumber},
    {"REGEXP_INSTR", E::Plain, "ORA_REGEXP_INSTR", 2, 7, "TTNNNTN", R::WholeNumber},
    {"REGEXP_SUBSTR", E::Plain, "ORA_REGEXP_SUBSTR", 2, 6, "TTNNTN", R::Text},
    {"REGEXP_REPLACE", E::Plain, "ORA_REGEXP_REPLACE", 2, 6, "TTTNNT", R::TextOfArg0},
    {"NEXT_DAY", E::Plain, "ORA_NEXT_DAY", 2, 2, "DT", R::Date},
    {"CONCAT", E::Plain, "ORA_CONCAT", 2, 2, "T", R::Text},
    {"ASCII", E::Plain, "ORA_ASCII", 1, 1, "T", R::WholeNumber},
    {"REMAINDER", E::Plain, "ORA_REMAINDER", 2, 2, "N", R::Number},
    {"BITAND", E::Plain, "ORA_BITAND", 2, 2, "N", R::WholeNumber},
    {"NANVL", E::Plain, "ORA_NANVL", 2, 2, "N", R::Number},
    {"SINH", E::Plain, "ORA_SINH", 1, 1, "N", R::Number},
    {"COSH", E::Plain, "ORA_COSH", 1, 1, "N", R::Number},
    {"TANH", E::Plain, "ORA_TANH", 1, 1, "N", R::Number},
    {"LENGTHB", E::Plain, "ORA_LENGTHB", 1, 1, "T", R::WholeNumber},
    {"SUBSTRB", E::Plain, "ORA_SUBSTRB", 2, 3, "TN", R::TextOfArg0},
    {"INSTRB", E::Plain, "ORA_INSTRB", 2, 4, "TTN", R::WholeNumber},
    {"WIDTH_BUCKET", E::Plain, "ORA_WIDTH_BUCKET", 4, 4, "N", R::WholeNumber},
};

}  // namespace

const Builtin* findBuiltin(std::string_view upperName) {
    for (const Builtin& b : kBuiltins) {
        if (b.name == upperName) return &b;
    }
    return nullptr;
}

}  // namespace norva::db::sqlite::bridge
