#pragma once

#include <functional>
#include <string>

#include "db/DateTime.h"

namespace norva::data {

// Appends messages to daily text files in a folder. A message containing
// "INICIO" is written alone; one containing "FIM" is written alone and
// followed by an empty line; any other gets "dd/mm/yyyy hh:mm:ss - " in front,
// with the user's date and time separators.
// Lines end with CR LF and are written in the locale's character set.
class EventLog {
public:
    using Clock = std::function<db::DateTime()>;

    // folder: where the files go (created with its parents when missing).
    explicit EventLog(std::string folder, Clock clock = db::DateTime::now);

    // The folder "LogPDV" beside the executable of the running process (the
    // host program, not this module's own file).
    static std::string hostLogFolder();

    // The user's time separator, read from a time format of the C library's
    // LC_TIME ("%H:%M:%S", "%T", "%H.%M.%S", ...): the first character that
    // follows the hour. ':' when the format shows none.
    static char timeSeparatorOf(const std::string& timeFormat);
    static char localeTimeSeparator();

    // "Notificacoes_yymmdd.txt" when name is empty, else name + "yymmdd.txt".
    static std::string fileName(const std::string& name, db::DateTime day);

    // Writes nothing when the folder cannot be created; raises
    // std::ios_base::failure when the file cannot be opened or written.
    void save(const std::string& msg, const std::string& name);

private:
    std::string folder_;
    Clock clock_;
};

}  // namespace norva::data
