// The test suite is a host: it picks the desktop's back ends, as the desktop host does,
// before any test starts the host or makes a render target.
#include "engine/host.h"
#include "gles/gles_backend.h"
#include "sdl/sdl_backend.h"

namespace {

const bool kBackendsChosen = [] {
    engine::HostBackends backends;
    engine::addSdlBackends(backends);
    engine::addGlesBackends(backends);
    engine::Host::instance().setBackends(backends);
    return true;
}();

}  // namespace
