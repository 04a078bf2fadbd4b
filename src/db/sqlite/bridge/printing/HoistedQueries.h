#pragma once

#include <map>
#include <string>
#include <vector>

#include "db/sqlite/bridge/binding/BoundBlock.h"

namespace norva::db::sqlite::bridge {

// While one statement is written, a subquery that reads nothing of the
// queries around it and sits three subqueries deep or deeper is written once
// as a WITH item of the whole statement, read where it stood as
// `SELECT * FROM ora_wN`. SQLite's parser holds about eight nested
// subqueries; each WITH item is parsed at the top level, so a chain of such
// subqueries nests no deeper than three however long it is. A subquery that
// reads an outer query's column stays where it is: no WITH item can see it.
class HoistedQueries {
public:
    // Collects for this thread until destroyed; one statement at a time.
    HoistedQueries();
    ~HoistedQueries();
    HoistedQueries(const HoistedQueries&) = delete;
    HoistedQueries& operator=(const HoistedQueries&) = delete;

    // The statement with the collected items in front of it (joined to its
    // own WITH clause, when it has one).
    std::string prefixed(const std::string& sql) const;

private:
    friend std::string subquerySource(const BoundSelect& q);
    std::string itemFor(const std::string& body);

    HoistedQueries* previous_;
    int depth_ = 0;  // subqueries open around the one being written
    std::vector<std::string> items_;
    std::map<std::string, std::string> names_;  // by body: one item per text
};

// The text of a subquery or inline view where it is written: its own text,
// or the read of its WITH item.
std::string subqueryText(const BoundSelect& q);

// The same as a FROM entry: "(its text)", or its WITH item's name, which
// spares SQLite a level of the depth it counts.
std::string subquerySource(const BoundSelect& q);

}  // namespace norva::db::sqlite::bridge
