#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace norva::db::sqlite {

// Oracle's character functions on UTF-8 text. Positions and lengths count
// characters, not bytes. An empty result stands for NULL (Oracle has no
// empty string); the SQL layer turns it into NULL.

int64_t textLength(const std::string& s);
// SUBSTR: position 0 counts as 1, a negative one counts from the end; no
// length means to the end; a length below 1 gives "".
std::string substrChars(const std::string& s, int64_t position, std::optional<int64_t> length);
// INSTR: 1-based position of the occurrence-th `sub`, searching backwards
// from the end when position is negative; 0 when not found.
int64_t instrChars(const std::string& s, const std::string& sub, int64_t position, int64_t occurrence);
// LTRIM / RTRIM / TRIM of the characters in `set`.
std::string trimChars(const std::string& s, const std::string& set, bool leading, bool trailing);
std::string replaceAll(const std::string& s, const std::string& from, const std::string& to);
// LPAD / RPAD to `length` characters (cut when s is longer).
std::string padChars(const std::string& s, int64_t length, const std::string& pad, bool left);

// Case mapping covers ASCII and the Latin-1 letters (à-þ, À-Þ, ÿ-Ÿ): what
// Portuguese and the other Western European texts of the plant use. It does
// not depend on the process locale, which the host program owns.
std::string upperText(const std::string& s);
std::string lowerText(const std::string& s);
std::string initcapText(const std::string& s);

}  // namespace norva::db::sqlite
