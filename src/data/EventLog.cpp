#include "data/EventLog.h"

#include <langinfo.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/LocaleText.h"
#include "db/FormatSettings.h"

namespace norva::data {
namespace {

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

std::string timeStamp(db::DateTime t) {
    int y, mo, d, h, mi, s, ms;
    t.toParts(y, mo, d, h, mi, s, ms);
    const char ds = db::FormatSettings::current().dateSeparator;
    const char ts = EventLog::localeTimeSeparator();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d %02d%c%02d%c%02d", d, ds, mo, ds, y, h, ts, mi, ts, s);
    return buf;
}

std::string linesFor(const std::string& msg, db::DateTime now) {
    if (msg.find("INICIO") != std::string::npos) return msg + "\r\n";
    if (msg.find("FIM") != std::string::npos) return msg + "\r\n\r\n";
    return timeStamp(now) + " - " + msg + "\r\n";
}

}  // namespace

EventLog::EventLog(std::string folder, Clock clock) : folder_(std::move(folder)), clock_(std::move(clock)) {}

char EventLog::timeSeparatorOf(const std::string& timeFormat) {
    // %T and %R are "%H:%M:%S" and "%H:%M" by definition.
    for (size_t i = 0; i + 2 < timeFormat.size(); ++i) {
        if (timeFormat[i] != '%') continue;
        const char conversion = timeFormat[i + 1];
        if (conversion == 'T' || conversion == 'R') return ':';
        if (conversion == 'H' || conversion == 'I' || conversion == 'k' || conversion == 'l') {
            const char next = timeFormat[i + 2];
            return next == '%' ? ':' : next;
        }
    }
    return ':';
}

char EventLog::localeTimeSeparator() {
    const char* format = nl_langinfo(T_FMT);
    return timeSeparatorOf(format ? format : "");
}

std::string EventLog::hostLogFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto dir = ec ? std::filesystem::current_path() : exe.parent_path();
    return (dir / "LogPDV").string() + "/";
}

std::string EventLog::fileName(const std::string& name, db::DateTime day) {
    int y, mo, d, h, mi, s, ms;
    day.toParts(y, mo, d, h, mi, s, ms);
    const std::string stem = name.empty() ? "Notificacoes_" : name;
    return stem + twoDigits(y) + twoDigits(mo) + twoDigits(d) + ".txt";
}

void EventLog::save(const std::string& msg, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (!std::filesystem::is_directory(folder_, ec)) return;

    const auto path = std::filesystem::path(folder_) / fileName(name, clock_());
    std::ofstream out;
    out.exceptions(std::ios::failbit | std::ios::badbit);
    out.open(path, std::ios::binary | std::ios::app);
    // The time stamp is read when the line is written, not when the file was
    // chosen: a call at midnight may stamp tomorrow into today's file.
    out << utf8ToLocale(linesFor(msg, clock_()));
    out.close();
}

}  // namespace norva::data
