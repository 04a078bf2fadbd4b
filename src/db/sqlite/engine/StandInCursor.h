#pragma once

#include <vector>

#include "db/Driver.h"
#include "db/sqlite/engine/StandInSession.h"

namespace norva::db::sqlite {

// The rows of one query. The first row is read when the cursor is made, so
// an error in it (ORA-01722 on a bad conversion, say) surfaces at open, as
// the Oracle client reports it. The cursor must not outlive its session.
class StandInCursor : public Cursor {
public:
    StandInCursor(StandInSession& session, StatementLease lease, std::vector<ColumnInfo> columns);
    ~StandInCursor() override;

    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool fetch(std::vector<Variant>& row) override;

private:
    void step();

    StandInSession& session_;
    StatementLease lease_;
    std::vector<ColumnInfo> columns_;
    bool hasRow_ = false;    // a row has been read and not yet handed out
    bool consumed_ = false;  // the last row was handed out; read the next one first
};

// A cursor with no columns and no rows: what a statement that is not a
// query gives when it is opened as one.
class EmptyCursor : public Cursor {
public:
    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool fetch(std::vector<Variant>&) override { return false; }

private:
    std::vector<ColumnInfo> columns_;
};

}  // namespace norva::db::sqlite
