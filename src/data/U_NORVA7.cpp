#include "data/U_NORVA7.h"

#include <QByteArray>
#include <stdexcept>

#include "data/SqlResource.h"
#include "data/U_Global_Library.h"
#include "db/Query.h"

namespace norva::data {
namespace {

// The statement that stores a value of this kind in its member column, or
// nullptr when the kind has none.
const char* insertFor(db::VarKind kind) {
    using K = db::VarKind;
    switch (kind) {
        case K::SmallInt:
        case K::Integer:
        case K::Byte:
        case K::Single:
        case K::Double:
        case K::Currency: return "InserirClausulaInNumero";
        case K::DateTime: return "InserirClausulaInData";
        case K::AnsiString:
        case K::UnicodeString: return "InserirClausulaInCaracter";
        default: return nullptr;
    }
}

}  // namespace

db::Connection& mainConnection() {
    if (!Global_Library) throw std::runtime_error("The module's data module does not exist (module not loaded).");
    return Global_Library->DBXConnection;
}

db::DateTime ObterDataHoraServidor(db::Connection& connection) {
    db::Query q(&connection);
    q.setSql(lerSql(recursoDados("ObterDataHoraServidor")));
    q.open();
    const db::DateTime result = q.fieldByName("Data").asDateTime();
    q.close();
    return result;
}

QImage ObterLogotipoEmpresa(db::Connection& connection) {
    try {
        db::Query q(&connection);
        q.setSql(lerSql(recursoDados("ObterLogotipoEmpresa")));
        q.open();
        if (q.isEmpty() || q.fieldByName("LOGOTIPO").isNull()) return {};
        const std::string bytes = q.fieldByName("LOGOTIPO").value().asString();
        QImage image;
        if (!image.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP")) return {};
        return image;
    } catch (...) {
        // A logo is decoration: no logo is better than no report.
        return {};
    }
}

void LimparClausulaIn(int32_t Chave, db::Connection& connection) {
    db::Query q(&connection);
    q.setSql(lerSql(recursoDados("LimparClausulaIn")));
    q.setAsInteger("Chave", Chave);
    q.execSQL();
}

void InserirClausulaIn(int32_t Chave, const db::Variant& Valor, db::Connection& connection) {
    const char* statement = insertFor(Valor.kind());
    if (!statement) throw std::runtime_error("Tipo de dado inválido!");
    db::Query q(&connection);
    q.setSql(lerSql(recursoDados(statement)));
    q.setAsInteger("CHAVE", Chave);
    q.setValue("DADOS", Valor);
    q.execSQL();
}

}  // namespace norva::data
