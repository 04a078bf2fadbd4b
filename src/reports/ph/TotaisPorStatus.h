#pragma once

#include "db/ClientDataSet.h"

namespace norva::reports::ph {

// The totals statements count per status and per the half's own
// classification, and every classification but 'EX' falls under the same
// caption: the same status can come in several rows under one caption. A
// reader expects one line per caption and status, so rows sharing both are
// joined into the first, with their quantities summed. The table must be
// ordered by SITUACAO then STATUS; its cursor ends on the first row.
void juntarStatusRepetidos(db::ClientDataSet& totais);

}  // namespace norva::reports::ph
