#pragma once

#include <cstdint>
#include <stdexcept>

#include <QString>
#include <QStringList>

namespace norva::reports::kit {

// A line typed in a lot or chamber memo that is not a whole number. The text
// is the one the user sees.
class ErroConversao : public std::runtime_error {
public:
    explicit ErroConversao(const QString& linha);
};

// True when something is left of the line once the blanks and control
// characters at both ends are taken away.
bool linhaPreenchida(const QString& linha);

// The memo's lines that are not blank, first to last, as typed.
QStringList linhasPreenchidas(const QString& textoMemo);

// The whole number a lot or chamber line stands for. Blanks around the number
// are accepted; anything else that is not a 32-bit whole number raises
// ErroConversao.
int32_t inteiroDaLinha(const QString& linha);

// What the page header and the run print for a memo's filter: its lines
// joined by ", ", or "<Todas>" when there are none.
QString textoDoFiltro(const QStringList& linhas);

// The memo's non-blank lines, as typed, followed by the values as new last
// lines.
QString acrescentarLinhas(const QString& textoMemo, const QStringList& valores);

}  // namespace norva::reports::kit
