/*
 * Feeds a client table by rerunning its source dataset. Definitions are appended to the caller's
 * vector while rows are replaced, both before any closing.
 */
#include "db/Provider.h"

#include "db/DbError.h"

namespace norva::db {

void Provider::getData(std::vector<FieldDef>& defs, std::vector<Row>& rows) {
    if (!source_) throw DbError(0, (name_.empty() ? "Provider" : name_) + ": no dataset");
    const bool wasActive = source_->active();
    source_->close();
    source_->open();
    for (const auto& field : source_->fields()) defs.push_back(field->def());
    rows = source_->visibleRows();
    if (!wasActive) source_->close();
}

}  // namespace norva::db
