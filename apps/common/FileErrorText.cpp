#include "FileErrorText.h"

#include <utility>

#include "report/Archive.h"
#include "report/InputFile.h"
#include "report/OutputTarget.h"

namespace norva::apps {
namespace {

std::string archiveText(const report::ArchiveError& e, const std::string& path) {
    switch (e.problem()) {
        case report::ArchiveError::Problem::NotAnArchive: return "\"" + path + "\" não é um relatório arquivado";
        case report::ArchiveError::Problem::Damaged:
            return "o relatório arquivado \"" + path + "\" está danificado ou incompleto e não pode ser aberto";
        case report::ArchiveError::Problem::DamagedFont:
            return "a fonte \"" + e.font().toStdString() + "\" embutida no relatório arquivado \"" + path +
                   "\" está danificada (não é o arquivo de fonte gravado) e o relatório não pode ser aberto";
        case report::ArchiveError::Problem::OversizedFont:
            return "a fonte \"" + e.font().toStdString() + "\" embutida no relatório arquivado \"" + path +
                   "\" passa do limite (" + std::to_string(report::kMaxArchivedFontBytes >> 20) + " MB uma fonte, " +
                   std::to_string(report::kMaxArchivedFontsTotal >> 20) +
                   " MB as de um relatório juntas) e o relatório não pode ser aberto";
        default: return "o relatório arquivado \"" + path + "\" foi gravado por uma versão mais nova do programa";
    }
}

const char* whatItIs(report::TargetError::Problem problem) {
    switch (problem) {
        case report::TargetError::Problem::SymbolicLink: return "é um link simbólico";
        case report::TargetError::Problem::Folder: return "é uma pasta";
        case report::TargetError::Problem::Fifo: return "é um FIFO (pipe com nome)";
        case report::TargetError::Problem::Device: return "é um dispositivo";
        case report::TargetError::Problem::Socket: return "é um socket";
        default: return "não é um arquivo comum";
    }
}

// The engine's own reasons, which it words in English for every program.
std::string reasonText(const std::string& reason) {
    static const std::pair<const char*, const char*> kReasons[] = {
        {"the PDF writer did not start", "o gerador de PDF não iniciou"},
        {"the PNG encoder failed", "o codificador PNG falhou"},
        {"an old page could not be removed", "uma página antiga não pôde ser removida"},
    };
    for (const auto& [english, portuguese] : kReasons)
        if (reason == english) return portuguese;
    return reason;
}

}  // namespace

std::string portugueseText(const report::FileError& e) {
    const std::string path = e.path().toStdString(), reason = reasonText(e.reason().toStdString());
    if (const auto* archive = dynamic_cast<const report::ArchiveError*>(&e)) return archiveText(*archive, path);
    if (const auto* target = dynamic_cast<const report::TargetError*>(&e))
        return "a saída \"" + path + "\" " + whatItIs(target->problem()) +
               ": só um arquivo comum é substituído (links não são seguidos); nada foi gravado";
    if (const auto* input = dynamic_cast<const report::InputError*>(&e))
        return input->problem() == report::InputError::Problem::NotARegularFile
                   ? "não foi possível ler \"" + path +
                         "\": não é um arquivo comum (um FIFO, um dispositivo ou uma pasta não são lidos)"
                   : "não foi possível ler \"" + path + "\": é maior que " + std::to_string(input->limit() >> 20) +
                         " MB, o limite para esse tipo de arquivo";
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
