#pragma once

#include <ostream>

#include "db/DataSet.h"

// Prints an open dataset: an aligned table (NULL shown as empty), or CSV with
// a header line of column names and RFC 4180 quoting.
void printTable(norva::db::DataSet& rows, std::ostream& out);
void printCsv(norva::db::DataSet& rows, std::ostream& out);
