#pragma once

#include <string>

#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// a op b for + - * / and ||. || joins the values as text. A DATE plus or
// minus a number moves by that many days; DATE - DATE is the exact number of
// days between; DATE + DATE (ORA-00975) and number - DATE (ORA-00932) are
// refused. Anything else is number arithmetic, text converted first.
BoundPtr arithmetic(const std::string& op, BoundPtr a, BoundPtr b);

}  // namespace norva::db::sqlite::bridge
