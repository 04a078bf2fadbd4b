#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/U_NORVA7.h"

namespace norva::data {

// Adds many texts to keyed list `Chave` in a few statements instead of one
// per text: each row carries its text (CARACTER) and its count (NUMERO), so
// a reader that adds up NUMERO per text sees the same totals as with one
// row per occurrence. Raises the server's error of the first statement that
// fails; the rows of earlier statements stay.
void InserirClausulaInEmLotes(int32_t Chave, const std::vector<std::pair<std::string, int>>& linhas,
                              db::Connection& connection = mainConnection());

}  // namespace norva::data
