#pragma once

// The SQLite functions through which the bridge gives Oracle's built-ins
// Oracle's answers. The driver registers every one of them on each session
// (with the session's SessionState as user data); the emitter calls them.
// Conventions they all keep:
// - a zero-length text result is returned as NULL (Oracle has no empty string);
// - DATE values are REAL days since 1899-12-30;
// - an Oracle error is raised as "ORA-nnnnn: text" (sqlite3_result_error).
//
// Because a DATE and a NUMBER are both REAL in storage, the binder picks the
// typed variant from the expression's Oracle type where Oracle overloads.
//
// | SQLite function              | Oracle                                              |
// |------------------------------|-----------------------------------------------------|
// | ORA_CONCAT(a, b)             | a || b (NULL counts as empty)                       |
// | ORA_DIV(a, b)                | a / b (never integer division; ORA-01476 on zero)   |
// | ORA_SUBSTR(s, pos [, len])   | SUBSTR (0 counts as 1, negative from the end)       |
// | ORA_TRIM(s) ORA_LTRIM(s [,set]) ORA_RTRIM(s [,set])                                 |
// | ORA_REPLACE(s, from [, to])  | REPLACE                                             |
// | ORA_UPPER(s) ORA_LOWER(s) ORA_INITCAP(s) | Unicode-aware case mapping              |
// | ORA_LENGTH(s) ORA_INSTR(s, sub [, pos [, occ]]) ORA_LPAD/ORA_RPAD(s, n [, pad])     |
// | ORA_TO_CHAR_NUM(n [, fmt])   | TO_CHAR of a number (format models, session NLS)    |
// | ORA_TO_CHAR_DATE(d [, fmt])  | TO_CHAR of a date (session date format by default)  |
// | ORA_TO_CHAR_TEXT(s)          | TO_CHAR of text (identity)                          |
// | ORA_TO_DATE(s [, fmt])       | TO_DATE                                             |
// | ORA_TO_NUMBER(s [, fmt])     | TO_NUMBER                                           |
// | ORA_NUM(x)                   | implicit text to number (ORA-01722 when not numeric)|
// | ORA_DATE(x)                  | implicit text to date with the session date format  |
// | ORA_TRUNC_NUM(n [, d]) ORA_ROUND_NUM(n [, d])                                       |
// | ORA_TRUNC_DATE(d [, fmt]) ORA_ROUND_DATE(d [, fmt])                                 |
// | ORA_SYSDATE()                | SYSDATE (local clock + the database's offset)       |
// | ORA_USER()                   | USER                                                |
// | ORA_MOD ORA_ABS ORA_SIGN ORA_FLOOR ORA_CEIL ORA_POWER                               |
// | ORA_ADD_MONTHS ORA_LAST_DAY ORA_MONTHS_BETWEEN                                      |
// | ORA_DAYS_BETWEEN(a, b)       | DATE - DATE in days, exact to the second            |
// | ORA_GREATEST ORA_LEAST       | (variadic)                                          |
// | ORA_SCALAR(x)                | aggregate around a scalar subquery (ORA-01427)      |
// | ORA_NVL(a, b)                | NVL whose second argument needed a conversion       |
// | ORA_FIT_NUMBER(n, p, s)      | a value stored in NUMBER(p,s): rounded, ORA-01438   |
// | ORA_ADD ORA_SUB ORA_MUL ORA_DIV(a, b) ORA_NEG(a) | exact decimal arithmetic        |
// | ORA_CMP(a, b)                | -1/0/1, ordering of values that may be long numbers |
// | ORA_DEC(s)                   | a numeric literal too long for a double             |
// | ORA_NUM_KEY(n)               | a key that sorts numbers of any form as numbers     |
// | ORA_DAYS(n)                  | a number of days added to a date, as a double       |
// | ORA_FIXED_CHAR(s, n)         | a value stored in CHAR(n): blank-padded, ORA-12899  |
// | ORA_SUM(x) ORA_AVG(x)        | exact SUM / AVG, also as window functions           |
// | ORA_MIN(x) ORA_MAX(x)        | MIN / MAX of numbers that may be too long for a double |
// | ORA_CHR(n) ORA_TRANSLATE(s, from, to) ORA_SQRT ORA_LN ORA_LOG ORA_EXP               |
// | ORA_TRIM_FROM(s, c, mode)    | TRIM(LEADING|TRAILING|BOTH c FROM s), mode L/T/B    |
// | ORA_CAST_TEXT(s, n, fixed)   | CAST to VARCHAR2(n)/CHAR(n): ORA-25137 when longer  |
// | ORA_TO_CHAR_NUM_NLS(n, f, p) | TO_CHAR(n, f, 'NLS_NUMERIC_CHARACTERS=...')         |
// | ORA_TO_CHAR_DATE_NLS(d, f, p)| TO_CHAR(d, f, 'NLS_DATE_LANGUAGE=...'), English only|
// | ORA_LISTAGG(v, d, k, f, ...) | LISTAGG aggregate, sorted by its keys (ORA-01489)   |
//
// NVL and DECODE become COALESCE (ORA_NVL when a conversion must run) and CASE in the emitted SQL; LIKE stays LIKE
// with the session's case_sensitive_like on, as Oracle compares case.

#include "db/sqlite/engine/SessionState.h"

struct sqlite3;

namespace norva::db::sqlite {

// Registers every ORA_* function above on `db`; `state` is their user data
// and must outlive the connection.
void registerOracleBuiltins(sqlite3* db, SessionState* state);

}  // namespace norva::db::sqlite
