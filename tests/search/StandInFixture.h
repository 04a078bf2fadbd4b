#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>
#include <QTemporaryDir>

#include "DialogSteps.h"
#include "MessageRecorder.h"
#include "db/Connection.h"
#include "forms/MessageBox.h"

namespace norva::search::test {

// A stand-in host database in a temporary folder with the host schema and a
// handful of slaughter destinations, and a connection to it.
//
//   ID SIGLA DESCRICAO            TIPO ATIVO PRIORIDADE
//    1 CE    Comunidade Europeia  P    1     1
//    2 CH    Chile                P    1     2
//    3 RU    Rússia               P    0     3
//    4 MI    Mercado Interno      P    1     4
//    5 PD    Pé D'Água            P    1     5
//    6 OU    Outro                S    1     6
class StandInDatabase {
public:
    StandInDatabase();
    db::Connection& connection() { return connection_; }

private:
    QTemporaryDir folder_;
    db::Connection connection_;
};

using norva::test::activate;
using norva::test::MessageRecorder;
using norva::test::whenShown;

// The destination statement of the report form, less the keyed-list filter.
inline const char* const kDestinos =
    "select 0 SEL       ,d.sigla \"Destino\"       ,d.descricao \"Descrição\"       , d.ativo     "
    "from norva_pec.destino_abate d  where d.tipo_destino = 'P'  order by prioridade ";

}  // namespace norva::search::test
