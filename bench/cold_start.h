#pragma once
// Cold start, measured in fresh processes of this same executable (so the bare program
// links exactly the game's libraries): the game from exec to its first board frame, and a
// bare program that only decodes the pictures that frame shows.
#include <string>
#include <vector>

namespace budget {

// Runs a probe when argv asks for one ("--probe=game DATA_DIR LIST_FILE" or
// "--probe=bare LIST_FILE"); returns the exit status, or -1 when argv is no probe.
int runProbe(int argc, char** argv);

// Seconds from spawning this executable with arguments to its exit; negative when it
// failed.
double timeProbe(const std::vector<std::string>& arguments);

// The memory probe ("--probe=memory RESULT_FILE"): writes its peak resident size in kB.
int memoryProbe(const std::string& resultFile);
// The sync probe ("--probe=syncs RESULT_FILE"): plays level 1 from a fresh launch and
// writes the game thread's disk syncs, the other threads' and whether it was won.
int syncProbe(const std::string& resultFile);

}  // namespace budget
