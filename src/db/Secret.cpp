#include "db/Secret.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <utility>

namespace norva::db {

void wipe(std::string& text) {
    // resize keeps the buffer (it only grows to the capacity it has), so
    // every byte it ever held is in reach.
    text.resize(text.capacity());
    if (!text.empty()) ::explicit_bzero(text.data(), text.size());
    text.clear();
}

namespace {

size_t pagesFor(size_t bytes) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes / page + 1) * page;  // room for the terminating zero
}

}  // namespace

Secret::Secret(std::string_view text) { *this = text; }

Secret::Secret(Secret&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      size_(std::exchange(other.size_, 0)) {}

Secret& Secret::operator=(const Secret& other) {
    if (this != &other) *this = other.view();
    return *this;
}

Secret& Secret::operator=(Secret&& other) noexcept {
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

Secret& Secret::operator=(std::string_view text) {
    if (text.empty()) {
        release();
        return *this;
    }
    if (text.size() >= mapped_) {
        const size_t length = pagesFor(text.size());
        void* pages = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) throw std::bad_alloc();
        // A kernel without the flag still gets the wiping.
        (void)::madvise(pages, length, MADV_DONTDUMP);
        std::memcpy(pages, text.data(), text.size());
        release();
        bytes_ = static_cast<char*>(pages);
        mapped_ = length;
    } else {
        std::memmove(bytes_, text.data(), text.size());
        ::explicit_bzero(bytes_ + text.size(), size_ > text.size() ? size_ - text.size() : 0);
    }
    size_ = text.size();
    bytes_[size_] = '\0';
    return *this;
}

Secret::~Secret() { release(); }

void Secret::release() noexcept {
    if (!bytes_) return;
    ::explicit_bzero(bytes_, mapped_);
    ::munmap(bytes_, mapped_);
    bytes_ = nullptr;
    mapped_ = 0;
    size_ = 0;
}

}  // namespace norva::db
