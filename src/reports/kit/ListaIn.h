#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace norva::reports::kit {

// The server takes at most this many literal values in one IN list.
inline constexpr std::size_t kLimiteListaIn = 1000;

// Replaces every occurrence of `padrao` (e.g. " = :id_camara", letter case
// ignored) in `texto` by " IN (v1,v2,...)". When there are more values than
// `limite`, the comparison is rewritten as "(X IN (...) OR X IN (...))",
// X being the operand written before the pattern, so that every value still
// reaches the statement. The values are the run's own identifiers (digits),
// never user text.
std::string trocarPorListaIn(const std::string& texto, const std::string& padrao,
                             const std::vector<std::string>& valores, std::size_t limite = kLimiteListaIn);

}  // namespace norva::reports::kit
