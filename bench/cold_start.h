#pragma once
// Cold start, measured in fresh processes of this same executable (so the bare program
// links exactly the game's libraries): the game from exec to its first board frame, and a
// bare program that only decodes the pictures that frame shows.
namespace budget {

// Runs a probe when argv asks for one ("--probe=game DATA_DIR LIST_FILE" or
// "--probe=bare LIST_FILE"); returns the exit status, or -1 when argv is no probe.
int runProbe(int argc, char** argv);

}  // namespace budget
