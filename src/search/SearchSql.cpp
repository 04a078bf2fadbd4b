/*
 * Builds and edits the search statement as a list of lines. wrapStatement loads the wrapper and
 * inserts the caller's statement; filterLine composes a WHERE line from a quoted column and
 * Predicado's condition. placeFilterLine and placeSortLine then find their marker comments and
 * rewrite the lines there, leaving the markers in place so the next search or sort can find them
 * again.
 */
#include "search/SearchSql.h"

#include <algorithm>
#include <stdexcept>

#include <QString>

#include "data/SqlResource.h"
#include "db/SqlQuote.h"

namespace norva::search {

namespace {

// The cast matters where char is signed: UTF-8 bytes of accented letters would be negative and
// pass as blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Going through QString converts whole characters, so "ã" becomes "Ã"; a bytewise conversion would
// miss it.
std::string upper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }
std::string lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

}  // namespace

std::vector<std::string> wrapStatement(const char* wrapper, const std::string& statement) {
    const QString resource = QStringLiteral(":/search/sql/%1.sql").arg(QLatin1String(wrapper));
    std::vector<std::string> lines = data::lerSql(resource);
    // The whole line must match; extra blanks around the marker would make the search fail.
    const auto place = std::find(lines.begin(), lines.end(), "/* Consulta */");
    if (place == lines.end())
        throw std::runtime_error("A consulta \"" + resource.toStdString() + "\" não tem a linha /* Consulta */.");
    *place = statement;
    return lines;
}

std::string trimBlanks(const std::string& text) {
    auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    // For text of blanks only, first is the end and last the beginning, so the test yields an
    // empty string instead of a reversed range.
    return first < last ? std::string(first, last) : std::string();
}

// With " abc ", "Contendo" quotes %abc% and "Iniciado" quotes abc%. An empty word leaves only the
// wildcards.
std::string Predicado(const std::string& operador, const std::string& valor) {
    const std::string word = trimBlanks(valor);
    if (operador == "Iniciado") return "LIKE " + db::quoteLiteral(word + "%") + " ";
    if (operador == "Finalizado") return "LIKE " + db::quoteLiteral("%" + word) + " ";
    if (operador == "Contendo") return "LIKE " + db::quoteLiteral("%" + word + "%") + " ";
    return operador + " " + db::quoteLiteral(word) + " ";
}

std::string filterLine(CaseOption option, const std::string& column, const std::string& operador,
                       const std::string& word) {
    const std::string quoted = db::quoteIdentifier(column);
    switch (option) {
        case CaseOption::Maiusculas: return "WHERE Upper(" + quoted + ") " + Predicado(operador, upper(word));
        case CaseOption::Minusculas: return "WHERE Lower(" + quoted + ") " + Predicado(operador, lower(word));
        case CaseOption::Identico: break;
    }
    return "WHERE " + quoted + " " + Predicado(operador, word);
}

size_t lastLineContaining(const std::vector<std::string>& lines, const std::string& marker) {
    // The test comes before the decrement, so the unsigned index cannot wrap, even on an empty
    // list. Searching from the end prefers the lowest marker if the caller's statement holds the
    // same text.
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i].find(marker) != std::string::npos) return i;
    return 0;
}

void placeFilterLine(std::vector<std::string>& lines, const std::string& filter) {
    const size_t where = lastLineContaining(lines, kWhereMarker);
    const size_t orderBy = lastLineContaining(lines, kOrderByMarker);
    // For example, with WHERE at 4, an old filter at 5 and ORDER BY at 6, stale is 2: marker and
    // filter are erased, then both are inserted anew at 4.
    const size_t stale = orderBy > where ? orderBy - where : 0;
    const auto at = lines.begin() + std::ptrdiff_t(std::min(where, lines.size()));
    lines.erase(at, at + std::ptrdiff_t(std::min(stale, size_t(lines.end() - at))));
    const size_t pos = std::min(where, lines.size());
    lines.insert(lines.begin() + std::ptrdiff_t(pos), {kWhereMarker, filter});
}

// Expects the ORDER BY marker to be present, as an index of 0 is taken for the first line. The
// marker is erased with the old sort and appended again.
void placeSortLine(std::vector<std::string>& lines, const std::string& column) {
    const size_t orderBy = lastLineContaining(lines, kOrderByMarker);
    lines.erase(lines.begin() + std::ptrdiff_t(std::min(orderBy, lines.size())), lines.end());
    lines.push_back(kOrderByMarker);
    lines.push_back("ORDER BY " + db::quoteIdentifier(column));
}

}  // namespace norva::search
