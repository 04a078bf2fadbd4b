#pragma once

#include "db/sqlite/engine/Routines.h"

namespace norva::hostdb {

// The host database's package routines, provided natively for the stand-in:
//   NORVA.SET_NLS_PARAMETERS                     dates 'DD/MM/YYYY', decimal ',' group '.'
//   NORVA.PKG_NORVA.SET_EMPRESA(n) / GET_EMPRESA the session's current company
//   NORVA.PERMISSAO_EMPRESA(n)                   1 when the session user may work with n
//   NORVA.DIFERENCA_DATA_HORA(start, end)        end - start, in days
//   NORVA.HORAS(difference)                      that length as hours.minutes (26h30 -> 26.30)
//   NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(record [, 'A'|'B'|'AB'])
//   NORVA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(record, point, 0, 0, side)
//   NORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(lot) / PROPRIEDADE_RURAL_LOTE(lot)
// A NULL argument gives NULL, as the host's functions do.
db::sqlite::RoutineSet hostRoutines();

// Registers the stand-in driver ("SQLite") with the host routines above.
void registerStandIn();

}  // namespace norva::hostdb
