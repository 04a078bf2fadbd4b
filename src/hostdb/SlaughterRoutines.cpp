// Routines that describe a slaughter record or lot: the destinations it
// conforms to, the anomalies recorded on it, who raised the cattle and where.
#include <sqlite3.h>

#include "db/DbError.h"
#include "hostdb/RoutineArgs.h"
#include "hostdb/RoutineStatements.h"
#include "hostdb/RoutinesInternal.h"

namespace norva::hostdb::detail {

using db::DataType;
using db::Variant;
using db::sqlite::SessionState;

namespace {

const char* const kListSeparator = ", ";

// A side is one half ('A', 'B') or the whole carcass ('AB').
std::string sideArg(const std::vector<Variant>& args, size_t index) {
    std::optional<std::string> side = textArg(args, index);
    if (!side) return "AB";
    if (*side != "A" && *side != "B" && *side != "AB") throw db::DbError(20001, "banda inválida: use 'A', 'B' ou 'AB'");
    return *side;
}

// One half conforms to the destinations listed for it; the whole carcass to
// those listed for both halves.
Variant concatenaDestino(SessionState& session, const std::vector<Variant>& args) {
    std::optional<double> record = numberArg(args, 0);
    if (!record) return Variant::null();
    std::string side = sideArg(args, 1);
    sqlite3_stmt* stmt = nullptr;
    if (side == "AB") {
        stmt = RoutineStatements::get(
            session.db,
            "SELECT DA.SIGLA FROM main.\"NORVA_PEC.DESTINO_REGISTRO_ABATE\" RD"
            " JOIN main.\"NORVA_PEC.DESTINO_ABATE\" DA ON DA.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE"
            " WHERE RD.ID_REGISTRO_ABATE = ?1"
            " GROUP BY DA.ID_DESTINO_ABATE, DA.SIGLA, DA.PRIORIDADE"
            " HAVING COUNT(DISTINCT RD.BANDA) = 2"
            " ORDER BY DA.PRIORIDADE, DA.SIGLA");
    } else {
        stmt = RoutineStatements::get(
            session.db,
            "SELECT DA.SIGLA FROM main.\"NORVA_PEC.DESTINO_REGISTRO_ABATE\" RD"
            " JOIN main.\"NORVA_PEC.DESTINO_ABATE\" DA ON DA.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE"
            " WHERE RD.ID_REGISTRO_ABATE = ?1 AND RD.BANDA = ?2"
            " ORDER BY DA.PRIORIDADE, DA.SIGLA");
        bindText(stmt, 2, side);
    }
    bindNumber(stmt, 1, *record);
    return joinColumn(stmt, kListSeparator);
}

// The codes in the order they were recorded; a code recorded twice appears
// twice, so the report counts it twice. The two numeric arguments are part of
// the host's signature and select nothing here.
Variant concatenaAnomaliasPontoCtrl(SessionState& session, const std::vector<Variant>& args) {
    std::optional<double> record = numberArg(args, 0);
    std::optional<std::string> point = textArg(args, 1);
    if (!record || !point) return Variant::null();
    std::string side = sideArg(args, 4);
    sqlite3_stmt* stmt = RoutineStatements::get(session.db,
                                                "SELECT CODIGO_MOTIVO FROM main.\"NORVA_PEC.HISTORICO_ANOMALIA\""
                                                " WHERE ID_REGISTRO_ABATE = ?1 AND PONTO_CONTROLE = ?2"
                                                "   AND (?3 = 'AB' OR BANDA = ?3)"
                                                " ORDER BY ID_HISTORICO_ANOMALIA");
    bindNumber(stmt, 1, *record);
    bindText(stmt, 2, *point);
    bindText(stmt, 3, side);
    return joinColumn(stmt, kListSeparator);
}

Variant nomePecuaristaLote(SessionState& session, const std::vector<Variant>& args) {
    std::optional<double> lot = numberArg(args, 0);
    if (!lot) return Variant::null();
    sqlite3_stmt* stmt = RoutineStatements::get(
        session.db,
        "SELECT E.NOME FROM main.\"NORVA_PEC.LOTE_ABATE\" L"
        " JOIN main.\"NORVA_PEC.ORDEM_COMPRA_GADO\" O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
        " JOIN main.\"NORVA_VEN.ENTIDADE\" E ON E.ID_ENTIDADE = O.ID_ENTIDADE_PECUARISTA"
        " WHERE L.ID_LOTE_ABATE = ?1");
    bindNumber(stmt, 1, *lot);
    return firstText(stmt);
}

Variant propriedadeRuralLote(SessionState& session, const std::vector<Variant>& args) {
    std::optional<double> lot = numberArg(args, 0);
    if (!lot) return Variant::null();
    sqlite3_stmt* stmt = RoutineStatements::get(
        session.db,
        "SELECT P.NOME FROM main.\"NORVA_PEC.LOTE_ABATE\" L"
        " JOIN main.\"NORVA_PEC.ORDEM_COMPRA_GADO\" O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
        " JOIN main.\"NORVA_PEC.PROPRIEDADE_RURAL\" P ON P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL"
        " WHERE L.ID_LOTE_ABATE = ?1");
    bindNumber(stmt, 1, *lot);
    return firstText(stmt);
}

// Each of these only reads the host's tables with its arguments, and names
// them in the main database (where no temporary table of the connection can
// stand in for them): the stand-in may reuse a result until those rows change.
db::sqlite::Routine deterministic(db::sqlite::Routine routine) {
    routine.deterministic = true;
    return routine;
}

}  // namespace

void addSlaughterRoutines(db::sqlite::RoutineSet& set) {
    set.push_back(deterministic(
        makeRoutine("NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO", DataType::AnsiString, 1, 2, concatenaDestino)));
    set.push_back(deterministic(makeRoutine("NORVA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL",
                                            DataType::AnsiString, 5, 5, concatenaAnomaliasPontoCtrl)));
    set.push_back(deterministic(
        makeRoutine("NORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE", DataType::AnsiString, 1, 1, nomePecuaristaLote)));
    set.push_back(deterministic(makeRoutine("NORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE", DataType::AnsiString, 1,
                                            1, propriedadeRuralLote)));
}

}  // namespace norva::hostdb::detail
