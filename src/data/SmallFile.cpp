#include "data/SmallFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "db/RegularFile.h"

namespace norva::data {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, const std::string& reason) {
    throw std::runtime_error("Não foi possível ler o " + what + " " + path + ": " + reason + ".");
}

std::string sizeText(size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes / 1024) + " KB";
}

}  // namespace

SmallFile readSmallFile(const std::string& path, const std::string& what) {
    return readBoundedFile(path, what, kSmallFileLimit);
}

SmallFile readBoundedFile(const std::string& path, const std::string& what, size_t limit) {
    db::RegularFile file = db::RegularFile::read(path, limit);
    using Outcome = db::RegularFile::Outcome;
    switch (file.outcome) {
        case Outcome::Read: break;
        case Outcome::NotARegularFile: fail(what, path, "não é um arquivo comum");
        case Outcome::TooLarge: fail(what, path, "maior que " + sizeText(limit));
        case Outcome::CannotOpen:
        case Outcome::CannotRead: fail(what, path, std::strerror(file.error));
    }
    SmallFile result;
    result.othersMayRead = (file.mode & (S_IRGRP | S_IROTH)) != 0;
    result.content = std::move(file.content);
    return result;
}

}  // namespace norva::data
