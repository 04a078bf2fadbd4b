#include "reports/ph/TotaisPorStatus.h"

#include <string>

namespace norva::reports::ph {

namespace {

// Oracle stores an empty text as NULL: a status without text reads as "".
struct Chave {
    std::string situacao, status;
    bool operator==(const Chave&) const = default;
};

Chave chaveDaLinha(db::ClientDataSet& totais) {
    return {totais.fieldByName("SITUACAO").asString(), totais.fieldByName("STATUS").asString()};
}

}  // namespace

void juntarStatusRepetidos(db::ClientDataSet& totais) {
    if (!totais.active()) return;
    totais.first();
    Chave anterior;
    int linhaAnterior = 0;
    while (!totais.eof()) {
        const Chave chave = chaveDaLinha(totais);
        if (linhaAnterior == 0 || !(chave == anterior)) {
            anterior = chave;
            linhaAnterior = totais.recNo();
            totais.next();
            continue;
        }
        // Rows are adjacent in this order: the one just removed sat right
        // after the row it joins, and the next row now takes its place.
        const double quantidade = totais.fieldByName("QUANTIDADE").asFloat();
        totais.deleteRecord();
        totais.setRecNo(linhaAnterior);
        totais.edit();
        db::Field& soma = totais.fieldByName("QUANTIDADE");
        soma.setAsFloat(soma.asFloat() + quantidade);
        totais.post();
        if (linhaAnterior >= totais.recordCount()) break;
        totais.setRecNo(linhaAnterior + 1);
    }
    totais.first();
}

}  // namespace norva::reports::ph
