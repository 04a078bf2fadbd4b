#pragma once

#include "R10Options.h"

namespace norva::assinatura {
class Comprovantes;
}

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
// lists exactly the files already written (each one whole) and those of
// the earlier run still untouched, and the error travels on.
// Refuses, before any work, an output folder that is not a folder and a
// manifest or report name in it that is a link or not a regular file.
// Every file written, the manifest included, gets its .sig and .sha256 when
// `comprovantes` asks for them.
void verificarPastaDeSaida(const R10Options& options, const assinatura::Comprovantes& comprovantes);

int emitirTodasAsLinhas(reports::ph::TF_RMapaRegistroPHV6& form, const R10Options& options,
                        const assinatura::Comprovantes& comprovantes);

}  // namespace norva::r10ph
