#pragma once
// The scenario driver's snapshot: one JSON object describing the running game.
#include <string>

namespace engine {
class Node;
}

// The whole snapshot line (no newline); takes the effects and Java calls made since
// the previous snapshot.
std::string takeSnapshot(unsigned long frame);

// One node and its children, as the snapshot's "tree" shows it.
std::string describeNode(const engine::Node* node);
