// Compiles a pattern with PCRE2 once and runs it against texts, reporting matches as byte offsets
// and failures as Oracle errors. The constructor turns the match parameter into options, compiles,
// and stores the group count and a context with the cost limits, which find then uses on every
// call. cachedRegex sits in front and hands out shared compiled objects, one cache per thread.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "db/sqlite/oracle/regex/OraRegex.h"

#include <pcre2.h>

#include <map>
#include <utility>

#include "db/sqlite/oracle/OraError.h"

namespace norva::db::sqlite {
namespace {

uint32_t optionsOf(const std::string& matchParam, const std::string& function) {
    // UTF mode also has PCRE2 check the pattern and each text for valid UTF-8; a malformed text
    // surfaces in find as a negative return code.
    uint32_t options = PCRE2_UTF;
    for (char c : matchParam) {
        switch (c) {
            case 'i': options |= PCRE2_CASELESS; break;
            case 'c': options &= ~PCRE2_CASELESS; break;
            case 'n': options |= PCRE2_DOTALL; break;
            case 'm': options |= PCRE2_MULTILINE; break;
            case 'x': options |= PCRE2_EXTENDED; break;
            default:
                throwOra(1760, "illegal argument for function " + function + ": match parameter '" + matchParam + "'");
        }
    }
    return options;
}

// PCRE2's compile errors in Oracle's words.
[[noreturn]] void refusePattern(int error, const std::string& pattern, const std::string& function) {
    PCRE2_UCHAR text[256];
    pcre2_get_error_message(error, text, sizeof text);
    const std::string where = " in " + function + " pattern '" + pattern + "' (" + reinterpret_cast<char*>(text) + ")";
    switch (error) {
        case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
        case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
            throwOra(12725, "unmatched parentheses in regular expression" + where);
        case PCRE2_ERROR_MISSING_SQUARE_BRACKET: throwOra(12726, "unmatched bracket in regular expression" + where);
        case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
            throwOra(12727, "invalid back reference in regular expression" + where);
        case PCRE2_ERROR_CLASS_RANGE_ORDER: throwOra(12728, "invalid range in regular expression" + where);
        default: throwOra(12733, "regular expression not accepted" + where);
    }
}

}  // namespace

// Both pointers start null, which PCRE2's free functions accept, so a constructor that throws on a
// refused pattern still cleans up through impl_.
struct OraRegex::Impl {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    ~Impl() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

OraRegex::OraRegex(const std::string& pattern, const std::string& matchParam, const std::string& function)
    : impl_(std::make_unique<Impl>()), function_(function) {
    const uint32_t options = optionsOf(matchParam, function);
    int error = 0;
    PCRE2_SIZE offset = 0;
    impl_->code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error, &offset, nullptr);
    if (!impl_->code) refusePattern(error, pattern, function);
    // Sets how many entries find gives each match, one more than the groups.
    pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &groups_);
    impl_->context = pcre2_match_context_create(nullptr);
    // The limits live in the context, so they take effect only because find passes it to
    // pcre2_match.
    pcre2_set_match_limit(impl_->context, kRegexMatchLimit);
    pcre2_set_depth_limit(impl_->context, kRegexDepthLimit);
}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
OraRegex::~OraRegex() = default;

// Passes the whole text with a start offset, not a substring, so ^, \b and lookbehind still see
// what precedes `from`. An offset past the end of the text is a PCRE2 error and raises ORA-12733,
// so callers keep from <= text.size().
bool OraRegex::find(const std::string& text, size_t from, RegexMatch& match) const {
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
    const int rc =
        pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0, data, impl_->context);
    // Frees the match data on each way out, including the throws below.
    struct Free {
        pcre2_match_data* d;
        ~Free() { pcre2_match_data_free(d); }
    } freeData{data};
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT) {
        const std::string limit = rc == PCRE2_ERROR_MATCHLIMIT
                                      ? "match limit of " + std::to_string(kRegexMatchLimit) + " steps"
                                      : "depth limit of " + std::to_string(kRegexDepthLimit);
        throwOra(12733, "regular expression too costly: " + function_ + " passed the " + limit);
    }
    if (rc < 0)
        throwOra(12733, "regular expression failed in " + function_ + " (PCRE2 error " + std::to_string(rc) + ")");
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    match.begin.assign(groups_ + 1, std::string::npos);
    match.end.assign(groups_ + 1, std::string::npos);
    // rc is one more than the highest group that was set, so later groups keep npos: a|(b) on "a"
    // returns 1. Lower groups can be unset too, as group 1 is for (a)|(b) on "b", where rc is 3.
    for (uint32_t g = 0; g < static_cast<uint32_t>(rc) && g <= groups_; ++g) {
        if (ovector[2 * g] == PCRE2_UNSET) continue;
        match.begin[g] = ovector[2 * g];
        match.end[g] = ovector[2 * g + 1];
    }
    return true;
}

std::shared_ptr<const OraRegex> cachedRegex(const std::string& pattern, const std::string& matchParam,
                                            const std::string& function) {
    using Key = std::pair<std::string, std::string>;
    thread_local std::map<Key, std::shared_ptr<const OraRegex>> cache;
    // The function name belongs to the key because the compiled object puts it in its error
    // messages.
    Key key{pattern, matchParam + '\n' + function};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Compiling comes before the cache is touched, so a refused pattern throws and leaves no
    // entry. Clearing drops only the cache's own references; an object a caller still holds stays
    // alive.
    auto compiled = std::make_shared<const OraRegex>(pattern, matchParam, function);
    if (cache.size() >= 64) cache.clear();  // a handful of patterns a statement; never grows without end
    cache.emplace(std::move(key), compiled);
    return compiled;
}

}  // namespace norva::db::sqlite
