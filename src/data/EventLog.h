#pragma once

#include <functional>
#include <string>

#include "db/DateTime.h"

namespace norva::data {

// Appends messages to daily text files in a folder. A message containing
// "INICIO" is written alone; one containing "FIM" is written alone and
// followed by an empty line; any other gets "dd/mm/yyyy hh:mm:ss - " in front.
// Lines end with CR LF and are written in the locale's character set.
class EventLog {
public:
    using Clock = std::function<db::DateTime()>;

    // folder: where the files go (created with its parents when missing).
    explicit EventLog(std::string folder, Clock clock = db::DateTime::now);

    // The folder "LogPDV" beside the executable of the running process (the
    // host program, not this module's own file).
    static std::string hostLogFolder();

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
