#include "data/LocaleText.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "db/Secret.h"

namespace norva::data {
namespace {

bool isUtf8(const char* charset) { return strcasecmp(charset, "UTF-8") == 0 || strcasecmp(charset, "UTF8") == 0; }

// The C locale reports ANSI_X3.4-1968; read it as Latin-1 so that bytes above
// 127 from an old host still arrive as the characters they were.
std::string localeCharset() {
    const char* cs = nl_langinfo(CODESET);
    if (!cs || !*cs || strcmp(cs, "ANSI_X3.4-1968") == 0) return "ISO-8859-1";
    return cs;
}

std::string convert(const std::string& text, const std::string& from, const std::string& to, bool substitute) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("No conversion from " + from + " to " + to + ".");
    // Room for the longest result at once, and the buffer wiped: the text
    // may be a password, whose bytes must not stay behind in memory given
    // back by a growing string.
    std::string out;
    out.reserve(text.size() * 4 + 16);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        if (errno == EILSEQ && substitute) {
            out.push_back('?');
            // Skip one whole UTF-8 sequence of the source.
            do {
                ++in;
                --inLeft;
            } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
            continue;
        }
        iconv_close(cd);
        ::explicit_bzero(buffer, sizeof buffer);
        db::wipe(out);
        throw std::runtime_error("The text is not valid in the character set " + from + ".");
    }
    iconv_close(cd);
    ::explicit_bzero(buffer, sizeof buffer);
    return out;
}

}  // namespace

std::string localeToUtf8(const std::string& text) {
    const std::string cs = localeCharset();
    if (isUtf8(cs.c_str())) return convert(text, "UTF-8", "UTF-8", false);
    return convert(text, cs, "UTF-8", false);
}

std::string utf8ToLocale(const std::string& text) {
    const std::string cs = localeCharset();
    if (isUtf8(cs.c_str())) return text;
    return convert(text, "UTF-8", cs, true);
}

}  // namespace norva::data
