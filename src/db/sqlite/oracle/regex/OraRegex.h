#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace norva::db::sqlite {

// Oracle's regular expressions on PCRE2 (8-bit, UTF mode). Oracle's syntax is
// POSIX ERE with Perl's extensions, and PCRE2 reads nearly all of it as is:
// [[:alpha:]] and the other POSIX classes, back-references \1..\9, lazy
// quantifiers (*? +? ??), \d \w \s, anchors ^ and $. What differs is set by
// the match parameter: '.' stops at a newline unless 'n' (PCRE2_DOTALL), ^ and
// $ see lines only under 'm' (PCRE2_MULTILINE), 'x' drops white space from the
// pattern (PCRE2_EXTENDED), 'i'/'c' turn case folding on/off (the last wins).
//
// A pattern that backtracks without end ((a+)+b on a long text) stops at the
// match and depth limits below and raises ORA-12733 naming the limit, in
// bounded time, instead of hanging the session.
constexpr uint32_t kRegexMatchLimit = 1000000;
constexpr uint32_t kRegexDepthLimit = 10000;

struct RegexMatch {
    // Byte offsets of the whole match and of each group; npos for a group
    // that took no part.
    std::vector<size_t> begin, end;
};

class OraRegex {
public:
    // ORA-01760 for a bad match parameter, ORA-12725/12726 for unmatched
    // parentheses/brackets, ORA-12727 for a bad back-reference, ORA-12728 for
    // a bad range, ORA-12733 for any other pattern PCRE2 refuses. `function`
    // names the SQL function in the message.
    OraRegex(const std::string& pattern, const std::string& matchParam, const std::string& function);
    ~OraRegex();
    OraRegex(const OraRegex&) = delete;
    OraRegex& operator=(const OraRegex&) = delete;

    // The first match in `text` starting at byte `from`; false when none.
    bool find(const std::string& text, size_t from, RegexMatch& match) const;
    uint32_t groupCount() const { return groups_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string function_;
    uint32_t groups_ = 0;
};

// A compiled pattern from a small per-thread cache: a statement calls the
// same function with the same pattern on every row.
std::shared_ptr<const OraRegex> cachedRegex(const std::string& pattern, const std::string& matchParam,
                                            const std::string& function);

}  // namespace norva::db::sqlite
