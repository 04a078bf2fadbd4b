#pragma once

#include "R10Options.h"

namespace norva::reports::ph {
class TF_RMapaRegistroPHV6;
}

namespace norva::r10ph {

constexpr int kSaidaGravada = 0;
constexpr int kSaidaSemDados = 3;

// Emits the day of every line the form offers, over the form's one
// connection: one file per format for each line with openings, and
// manifest.csv with a row for every line. Returns kSaidaGravada when some
// line had data, kSaidaSemDados when none had. On an error the manifest
// still lists the files already written (each one whole) and the error
// travels on.
int emitirTodasAsLinhas(reports::ph::TF_RMapaRegistroPHV6& form, const R10Options& options);

}  // namespace norva::r10ph
