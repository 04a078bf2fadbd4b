#pragma once

#include <string>
#include <vector>

#include "db/DataSet.h"

namespace norva::forms {

// Prepares a dataset whose changes a provider will apply: the named fields
// (looked up without letter case, in list order) get exactly Flags and stop
// being required. An unknown name throws the dataset's field-not-found error;
// the fields named before it keep their new flags.
void SetFlagField(db::DataSet& DataSet, const std::vector<std::string>& Field, db::ProviderFlags Flags);

// Makes Keys the row identity: a field whose name is in Keys (exact, case
// sensitive) gets exactly update+where+key; every other field only stops
// taking part in the WHERE clause. Names that match no field are ignored.
void SetFlagKey(db::DataSet& DataSet, const std::vector<std::string>& Keys);

}  // namespace norva::forms
