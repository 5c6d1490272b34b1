#pragma once
// Observers by name and target, called synchronously inside the post, in the order
// they were added.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter& instance();

    // A target observes a name at most once; adding it again is ignored.
    void addObserver(Ref* target, const std::string& name, Callback callback);
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    int observerCount(const std::string& name) const;

private:
    struct Observer {
        Ref* target;
        std::string name;
        Callback callback;
        bool removed = false;
    };
    std::vector<Observer*> observers_;
    int posting_ = 0;
    void compact();
};

}  // namespace engine
