#pragma once
// The back ends the shared library draws and plays with, chosen by how it is built.
#include "engine/host.h"

namespace tumblefold {

// OpenGL ES on the shell's current context and sound through the shell's players; the
// desktop build adds the software renderer for a JVM without a GL context (the phone's
// build has none and needs none).
engine::HostBackends libraryBackends();

}  // namespace tumblefold
