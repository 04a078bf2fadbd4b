#pragma once

#include <string>

namespace norva::data {

// The host hands us text, and expects files, in the locale's character set
// (the counterpart of a Windows system code page); inside the module all text
// is UTF-8. Both conversions throw std::runtime_error on bytes that the source
// character set does not allow; characters the target cannot hold become '?'.
std::string localeToUtf8(const std::string& text);
std::string utf8ToLocale(const std::string& text);

}  // namespace norva::data
