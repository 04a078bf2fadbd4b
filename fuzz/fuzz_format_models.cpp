// TO_CHAR, TO_DATE and TO_NUMBER format models. Input: a selector byte, then
// the model and the text separated by a NUL byte. A DbError (ORA-nnnnn) is a
// fine answer; a crash, another exception or a hang is a finding.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "db/DbError.h"
#include "db/sqlite/oracle/formats/OraDateFormat.h"
#include "db/sqlite/oracle/formats/OraNumberFormat.h"

using namespace norva::db::sqlite;

// The text's first eight bytes as a double, so the fuzzer reaches every
// magnitude and sign; a NaN or an infinity (no Oracle NUMBER) is 0.
static double numberFrom(const std::string& text) {
    double n = -1234.5;
    if (text.size() >= sizeof n) std::memcpy(&n, text.data(), sizeof n);
    return std::isfinite(n) ? n : 0.0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t nul = rest.find('\0');
    const std::string model = rest.substr(0, nul);
    const std::string text = nul == std::string::npos ? std::string() : rest.substr(nul + 1);
    const NumericChars brazil{',', '.'};
    // A fixed day (15/12/2026, in days since 30/12/1899) keeps runs repeatable.
    const double today = 46371;
    try {
        switch (data[0] % 5) {
            case 0: formatNumber(Decimal::fromDouble(numberFrom(text)), model, brazil); break;
            case 1: formatDate(today + double(text.size()) / 7.0, model); break;
            case 2: parseDate(text, model, today); break;
            case 3: parseNumberWithModel(text, model, brazil); break;
            default: parseNumber(model, brazil); break;
        }
    } catch (const norva::db::DbError&) {}
    return 0;
}
