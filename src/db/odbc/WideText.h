#pragma once

#include <sqltypes.h>

#include <string>
#include <vector>

namespace norva::db::odbc {

// Texts cross the driver as SQLWCHAR (UTF-16 under unixODBC), not as the
// client's narrow character set: a narrow text is converted by the Oracle
// client through NLS_LANG, which a cron job or a service does not set, and
// accented letters then arrive as '?' or mangled. UTF-16 passes whole
// whatever NLS_LANG says.

// UTF-8 to UTF-16; a byte that does not start or continue a UTF-8 character
// becomes U+FFFD.
std::vector<SQLWCHAR> toWide(const std::string& utf8);
// UTF-16 (`count` units) to UTF-8; a lone surrogate becomes U+FFFD.
std::string fromWide(const SQLWCHAR* wide, size_t count);

}  // namespace norva::db::odbc
