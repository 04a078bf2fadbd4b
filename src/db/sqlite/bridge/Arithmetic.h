#pragma once

#include <string>

#include "db/sqlite/bridge/Emitter.h"

namespace norva::db::sqlite::bridge {

// a op b for + - * / and ||. || joins the values as text. A DATE plus or
// minus a number moves by that many days; DATE - DATE is the exact number of
// days between; DATE + DATE (ORA-00975) and number - DATE (ORA-00932) are
// refused. Anything else is number arithmetic, text converted first.
Emitted arithmetic(const std::string& op, Emitted a, Emitted b);

}  // namespace norva::db::sqlite::bridge
