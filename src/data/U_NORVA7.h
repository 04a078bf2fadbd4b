#pragma once

#include <QImage>

#include "db/Connection.h"
#include "db/DateTime.h"
#include "db/Variant.h"

namespace norva::data {

// Small routines every form calls instead of building its own queries. Each
// runs on the given connection (the data module's main one by default) with a
// query object of its own that is released also when the statement fails.

db::Connection& mainConnection();

// The database server's clock (SELECT SYSDATE "Data" FROM DUAL).
db::DateTime ObterDataHoraServidor(db::Connection& connection = mainConnection());

// The current company's logo, or a null image when the company has no row, no
// logo, or anything fails on the way (never raises).
QImage ObterLogotipoEmpresa(db::Connection& connection = mainConnection());

// Clears one keyed list of NORVA.CLAUSULA_IN.
void LimparClausulaIn(int32_t Chave, db::Connection& connection = mainConnection());

// Adds one member to a keyed list; the value's kind picks the column. Kinds
// without a column raise "Tipo de dado inválido!" before anything is sent.
void InserirClausulaIn(int32_t Chave, const db::Variant& Valor, db::Connection& connection = mainConnection());

}  // namespace norva::data
