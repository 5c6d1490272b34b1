#pragma once
// The game's application: told when it has launched and when it goes to the
// background and comes back.
namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching.
    int run();
};

}  // namespace engine
