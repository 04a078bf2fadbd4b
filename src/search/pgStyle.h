#pragma once

namespace norva::search {

// How a search dialog opens: only the grid, or the grid with the search bar.
enum pgStyle { pgSingle, pgWordSearch };

}  // namespace norva::search
