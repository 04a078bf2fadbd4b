#pragma once

#include <functional>
#include <string>

namespace norva::db {

// Replacing several files of one folder as one: the new files are made in a
// hidden folder beside it, the folder's other entries are hard-linked in,
// and the two folders are exchanged with renameat2(RENAME_EXCHANGE), so a
// reader, a kill or a full disk sees the old files or the new ones, never a
// mix. The folder is taken by its real path: a link to a folder stays a link.

// The folder's real path (links resolved), or "" when it cannot be resolved.
std::string realFolder(const std::string& folder);

// Whether a swap keeps `real` (a real path) as it was: everything in it can
// be hard-linked (no subfolder), it is ours to recreate (or we are root), and
// its parent can be written and is on the same file system.
bool canSwapWhole(const std::string& real);

// A new hidden folder ".NAME.TAG-XXXXXX" beside `real` to build in, or ""
// when the folder cannot be swapped whole or the new folder cannot be made.
std::string stagingBeside(const std::string& real, const std::string& tag);

// Links every entry of `real` for which `replaced` is false into `staging`,
// gives `staging` the folder's mode (and owner, for root) and exchanges the
// two. Afterwards `staging` names the old folder. False, with `real`
// untouched, when the swap cannot be made (the caller then moves its files
// in one by one); throws std::system_error, naming `real`, on any other
// failure of the exchange.
bool swapInto(const std::string& real, const std::string& staging,
              const std::function<bool(const std::string& name)>& replaced);

}  // namespace norva::db
