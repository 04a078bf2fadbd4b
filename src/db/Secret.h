#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace norva::db {

// Overwrites every byte a string's buffer holds, up to its capacity (a value
// once longer than the present one left its tail there), and empties it.
void wipe(std::string& text);

// Wipes a string when the scope ends, on every way out.
class WipedOnExit {
public:
    explicit WipedOnExit(std::string& text) : text_(text) {}
    ~WipedOnExit() { wipe(text_); }
    WipedOnExit(const WipedOnExit&) = delete;
    WipedOnExit& operator=(const WipedOnExit&) = delete;

private:
    std::string& text_;
};

// A password kept for as long as it is needed. Its bytes live in pages of
// their own, mapped for it alone and marked not to be dumped
// (MADV_DONTDUMP), so a core file of the process, the host's included, does
// not hold them; they are overwritten before the pages are given back. Only
// the pages are marked: the process's own dump settings are not touched.
class Secret {
public:
    Secret() = default;
    Secret(std::string_view text);
    Secret(const char* text) : Secret(std::string_view(text)) {}
    Secret(const std::string& text) : Secret(std::string_view(text)) {}
    Secret(const Secret& other) : Secret(other.view()) {}
    Secret(Secret&& other) noexcept;
    Secret& operator=(const Secret& other);
    Secret& operator=(Secret&& other) noexcept;
    Secret& operator=(std::string_view text);
    Secret& operator=(const char* text) { return *this = std::string_view(text); }
    Secret& operator=(const std::string& text) { return *this = std::string_view(text); }
    ~Secret();

    std::string_view view() const { return {bytes_ ? bytes_ : "", size_}; }
    // A copy in ordinary memory, for an interface that takes a string; the
    // caller wipes it.
    std::string str() const { return std::string(view()); }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    // Where the bytes are, and how many are mapped for them: for a check
    // that they are wiped and not dumped.
    const char* storage() const { return bytes_; }
    size_t capacity() const { return mapped_; }

    friend bool operator==(const Secret& a, std::string_view b) { return a.view() == b; }

private:
    void release() noexcept;

    char* bytes_ = nullptr;
    size_t mapped_ = 0;
    size_t size_ = 0;
};

}  // namespace norva::db
