// NEXT_DAY(date, day): the first date after `date` that falls on the named
// day of the week, its time of day kept. Day names are English, as the
// session's date language; the full name or its first three letters, in any
// case.
#include <cctype>
#include <cmath>

#include "db/sqlite/oracle/BuiltinCall.h"
#include "db/sqlite/oracle/dates/OraCalendar.h"

namespace norva::db::sqlite {
namespace {

// 1 = Sunday ... 7 = Saturday; ORA-01846 for anything else.
int weekdayNamed(std::string name) {
    static const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (int d = 0; d < 7; ++d) {
        const std::string full = kDays[d];
        if (name == full || name == full.substr(0, 3)) return d + 1;
    }
    throwOra(1846, "not a valid day of the week: '" + name + "'");
}

void nextDayBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const double days = c.date(0);
    const int wanted = weekdayNamed(c.text(1));
    const int ahead = (wanted - dayOfWeek(days) + 7) % 7;
    c.setDate(days + (ahead == 0 ? 7 : ahead));
}

}  // namespace

const std::vector<BuiltinSpec>& nextDayBuiltins() {
    static const std::vector<BuiltinSpec> specs = {
        {"ORA_NEXT_DAY", builtinEntry<nextDayBody, 2, 2>},
    };
    return specs;
}

}  // namespace norva::db::sqlite
