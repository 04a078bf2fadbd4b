#pragma once

#include <string>
#include <vector>

#include "reports/ph/DiaR10.h"

namespace norva::r10ph {

// A spreadsheet holds its texts as XML, where a byte that is not UTF-8
// makes the whole part unreadable (a reader refuses the file or drops its
// texts). Every text of the day that is not valid UTF-8 has its faulty bytes
// replaced by U+FFFD; the result names each text replaced ("câmara 3,
// sequencial 12: motivo"), for the warning the program prints.
std::vector<std::string> corrigirTextos(reports::ph::DiaR10& dia);

// The warning on standard error: the file, how many texts, the first places.
void avisarTextosCorrigidos(const std::vector<std::string>& lugares, const std::string& arquivo);

// One text: true when it had to be replaced.
bool corrigirUtf8(std::string& texto);

}  // namespace norva::r10ph
