#pragma once
// Where the game keeps its writable folder when the host is not told: the same rule for
// the desktop host and the shared library, so a save made in one is found by the other.
#include <string>

namespace paths {

// TUMBLEFOLD_DATA_DIR, else $XDG_DATA_HOME/tumblefold, else ~/.local/share/tumblefold
// (relative to the current folder when HOME is unset too). Empty variables count as unset.
std::string defaultDataDir();

}  // namespace paths
