#pragma once

#include <set>
#include <string>

namespace norva::hostdb {

// Replacing several files of one folder as one: the new files are made in a
// hidden folder beside it, the folder's other entries are hard-linked in,
// and the two folders are exchanged with renameat2(RENAME_EXCHANGE), so the
// folder holds the old files or the new ones, never a mix.

// A new hidden folder beside `folder` to build in, or "" when the folder
// cannot be swapped whole without changing it (it holds a subfolder, is
// another user's, is a mount point or its parent cannot be written).
std::string stagingBeside(const std::string& folder);

// Links every entry of `folder` whose name is not in `replaced` into
// `staging`, gives `staging` the folder's mode (and owner, for root) and
// exchanges the two. Afterwards `staging` names the old folder. False, with
// `folder` untouched, when the swap cannot be made (the caller then moves
// its files in one by one); throws std::runtime_error on any other failure.
bool swapInto(const std::string& folder, const std::string& staging, const std::set<std::string>& replaced);

}  // namespace norva::hostdb
