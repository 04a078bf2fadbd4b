#include "FileErrorText.h"

namespace norva::apps {
namespace {

std::string archiveText(const report::ArchiveError& e, const std::string& path) {
    switch (e.problem()) {
        case report::ArchiveError::Problem::NotAnArchive: return "\"" + path + "\" não é um relatório arquivado";
        case report::ArchiveError::Problem::Damaged:
            return "o relatório arquivado \"" + path + "\" está danificado ou incompleto e não pode ser aberto";
        default: return "o relatório arquivado \"" + path + "\" foi gravado por uma versão mais nova do programa";
    }
}

}  // namespace

std::string portugueseText(const report::FileError& e) {
    const std::string path = e.path().toStdString(), reason = e.reason().toStdString();
    if (const auto* archive = dynamic_cast<const report::ArchiveError*>(&e)) return archiveText(*archive, path);
    switch (e.action()) {
        case report::FileError::Action::Write:
            return "não foi possível gravar o arquivo \"" + path + "\": " + reason +
                   ". O arquivo anterior, se havia um, ficou como estava.";
        case report::FileError::Action::CreateFolder:
            return "não foi possível criar a pasta \"" + path + "\": " + reason;
        default: return "não foi possível ler o arquivo \"" + path + "\": " + reason;
    }
}

}  // namespace norva::apps
