#pragma once

#include <string>
#include <vector>

namespace norva::search {

// The search dialogs wrap the caller's statement in a few lines of their own
// and edit those lines in place. The markers are SQL comments, so the
// statement stays valid whichever lines follow them.
inline constexpr const char* kWhereMarker = "/* Clausula WHERE */";
inline constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";

// The dialog's statement around the caller's: the lines of the dialog's
// stored wrapper (":/search/sql/<wrapper>.sql"), the caller's statement in
// place of its line "/* Consulta */". Throws std::runtime_error naming the
// wrapper when the module lacks it or it has no such line.
std::vector<std::string> wrapStatement(const char* wrapper, const std::string& statement);

// The case option of a word search.
enum class CaseOption { Maiusculas, Minusculas, Identico };

// Without leading and trailing blanks and control characters.
std::string trimBlanks(const std::string& text);

// The condition that follows the column in a filter line: LIKE for
// "Iniciado", "Finalizado" and "Contendo", otherwise the operator itself;
// always ends with one blank. The % and _ the user types keep their meaning.
std::string Predicado(const std::string& operador, const std::string& valor);

// "WHERE <column expression> <condition>": the column and the word compared
// in upper case, in lower case, or as typed.
std::string filterLine(CaseOption option, const std::string& column, const std::string& operador,
                       const std::string& word);

// Index of the last line that contains the marker; 0 when none does.
size_t lastLineContaining(const std::vector<std::string>& lines, const std::string& marker);

// Puts the filter line right below the WHERE marker, replacing any earlier
// filter; the ORDER BY marker and whatever follows it stay.
void placeFilterLine(std::vector<std::string>& lines, const std::string& filter);

// Replaces everything from the ORDER BY marker on with an ascending sort on
// the column.
void placeSortLine(std::vector<std::string>& lines, const std::string& column);

}  // namespace norva::search
