/*
 * Joins a program's name, the generated version and, when there is one, the commit.
 */
#include "VersaoDoPrograma.h"

#include "VersaoGerada.h"

namespace norva::apps {

std::string versaoDoPrograma(const std::string& programa) {
    const std::string commit = NORVA_COMMIT;
    return programa + " " + NORVA_VERSAO + (commit.empty() ? "" : " (commit " + commit + ")");
}

}  // namespace norva::apps
