#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace norva::test {

// The C library locales a host process may run under: the neutral one and the
// plant's, whose decimal separator is ','. A conversion that follows the C
// locale answers differently under the two.
inline const char* const kHostLocales[] = {"C.UTF-8", "pt_BR.UTF-8"};

// Switches the whole C library to a locale for one scope, as a Qt host does at
// start-up, and restores the previous one afterwards.
class ScopedHostLocale {
public:
    explicit ScopedHostLocale(const char* name) : name_(name), previous_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedHostLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedHostLocale(const ScopedHostLocale&) = delete;
    ScopedHostLocale& operator=(const ScopedHostLocale&) = delete;

    // ASSERT_TRUE(locale.switched()): a test must not pass under the wrong
    // locale; under pt_BR the C library must now write ','.
    ::testing::AssertionResult switched() const {
        if (!active_)
            return ::testing::AssertionFailure() << name_ << " is not installed (scripts/install-deps.sh generates it)";
        const std::string point = std::localeconv()->decimal_point;
        if (name_.rfind("pt_BR", 0) == 0 && point != ",")
            return ::testing::AssertionFailure() << name_ << " writes '" << point << "', not ','";
        return ::testing::AssertionSuccess();
    }

private:
    std::string name_;
    std::string previous_;
    bool active_ = false;
};

}  // namespace norva::test
