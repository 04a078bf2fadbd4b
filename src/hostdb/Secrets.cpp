#include "hostdb/Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace norva::hostdb {

const char* const kUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char* const kLowerLetters = "abcdefghijklmnopqrstuvwxyz";
const char* const kUpperAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char* const kLowerAndDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
const char* const kLettersAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string randomPassword(const std::string& alphabet, size_t length) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    if (alphabet.empty()) throw std::invalid_argument("empty password alphabet");
    std::string password;
    password.reserve(length);
    for (size_t i = 0; i < length; ++i)
        password += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    return password;
}

}  // namespace norva::hostdb
