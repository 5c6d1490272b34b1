#pragma once
#include <istream>

// Runs a scenario (one command a line) against the started game; returns the exit
// status: 0 at the end of the script, at quit, or when the game ends; 2 on a line it
// cannot read.
int runScenario(std::istream& script);
