#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace norva::db::sqlite {

// Oracle's character functions on UTF-8 text. Positions and lengths count
// characters, not bytes. An empty result stands for NULL (Oracle has no
// empty string); the SQL layer turns it into NULL.

// The longest text a SQL expression yields: VARCHAR2's 4,000 bytes (Oracle
// with MAX_STRING_SIZE = STANDARD). A function that could make more checks
// the size before it builds the text, so no argument can make it allocate
// more than this.
constexpr size_t kMaxTextBytes = 4000;

int64_t textLength(const std::string& s);
// s cut to at most `bytes` bytes, never inside a character.
std::string cutToBytes(const std::string& s, size_t bytes);
// ORA-01489 when a result of `bytes` bytes would pass kMaxTextBytes.
void requireTextFits(size_t bytes);
// SUBSTR: position 0 counts as 1, a negative one counts from the end; no
// length means to the end; a length below 1 gives "".
std::string substrChars(const std::string& s, int64_t position, std::optional<int64_t> length);
// INSTR: 1-based position of the occurrence-th `sub`, searching backwards
// from the end when position is negative; 0 when not found.
int64_t instrChars(const std::string& s, const std::string& sub, int64_t position, int64_t occurrence);
// LTRIM / RTRIM / TRIM of the characters in `set`.
std::string trimChars(const std::string& s, const std::string& set, bool leading, bool trailing);
// REPLACE; ORA-01489 when the result would pass kMaxTextBytes.
std::string replaceAll(const std::string& s, const std::string& from, const std::string& to);
// LPAD / RPAD to `length` characters (cut when s is longer). As Oracle's
// own, the result is cut at kMaxTextBytes: RPAD('x', 5000) is 4,000
// characters, and a length of 1e12 costs no more than that.
std::string padChars(const std::string& s, int64_t length, const std::string& pad, bool left);

// Case mapping covers ASCII and the Latin-1 letters (à-þ, À-Þ, ÿ-Ÿ): what
// Portuguese and the other Western European texts of the plant use. It does
// not depend on the process locale, which the host program owns.
std::string upperText(const std::string& s);
std::string lowerText(const std::string& s);
std::string initcapText(const std::string& s);

}  // namespace norva::db::sqlite
