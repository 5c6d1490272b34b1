/*
 * Makes the most recently constructed Application reachable through instance(), and turns its
 * launch result into an exit code, 0 for success.
 */
#include "engine/application.h"

namespace engine {

namespace {
Application* shared_application = nullptr;
}

Application::Application() { shared_application = this; }

Application::~Application() {
    // Destroying an older application leaves a newer one registered.
    if (shared_application == this) shared_application = nullptr;
}

Application* Application::instance() { return shared_application; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace engine
