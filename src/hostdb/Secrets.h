#pragma once

#include <string>

namespace norva::hostdb {

// Passwords for a new database, drawn from the system's cryptographic random
// source (never from the demo's seed, which is for data only).
std::string randomPassword(const std::string& alphabet, size_t length);

extern const char* const kUpperLetters;
extern const char* const kLowerLetters;
extern const char* const kUpperAndDigits;  // role password
extern const char* const kLowerAndDigits;  // offline user password
extern const char* const kLettersAndDigits;

}  // namespace norva::hostdb
