#include "db/sqlite/bridge/passes/LevelRule.h"

#include "db/sqlite/bridge/passes/Conversions.h"
#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/passes/Rewrite.h"

namespace norva::db::sqlite::bridge {

void levelRule(BoundBlock& b) {
    for (BoundSource& s : b.from) {
        if (s.kind != BoundSource::Kind::Levels) continue;
        if (!sameForEveryRow(*s.levelLimit)) fail(3001, "unimplemented feature: CONNECT BY over a column");
        BoundPtr limit = toNumber(rewrite(std::move(s.levelLimit), Place::Value));
        if (limit->aggregate) fail(934, "group function is not allowed here");
        // A bind given no type may hold text: read as a number, or SQLite
        // would compare the level with text, always smaller, and never stop.
        if (!limit->type.isNumber()) limit = convertNode("ORA_NUM", std::move(limit), OraType::number());
        s.levelLimit = std::move(limit);
    }
}

}  // namespace norva::db::sqlite::bridge
