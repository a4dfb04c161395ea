#pragma once
// Actions for the main thread. Vendor services (store, ads, sign-in) answer
// on threads of their own; they post here and the frame loop runs the
// actions on the main thread, in the order they were posted.
//
// Each world has one queue, drained once per frame by a hook in the input
// phase (step 2 of the frame, among the input hooks in the order their
// services were first made), so posted work is seen by the same frame's
// starts and updates. Actions posted while the queue drains (also by the
// actions themselves) run in the next frame.
//
// Lifetime: threads hold the queue by shared_ptr, never the world. When the
// world goes, its queue is closed: waiting actions are dropped and later
// posts are ignored, so a late vendor answer is harmless.
//
//   auto queue = MainThreadQueue::Current();      // on the main thread
//   std::thread([queue] { queue->Post([] { ... }); }).detach();
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/World.h"

namespace engine {

class MainThreadQueue {
public:
    // Any thread. False (and the action dropped) once the queue is closed.
    bool Post(std::function<void()> action);
    // Main thread: runs the actions posted before the call, returns how many
    // ran. An action that throws is logged and the rest still run. A Drain
    // from inside an action does nothing.
    size_t Drain();
    // Any thread: actions waiting.
    size_t Size() const;
    // Drops the waiting actions and refuses later posts.
    void Close();
    bool IsClosed() const;

    // The current world's queue (main thread only; hand the pointer to other
    // threads). Without a world, a closed queue.
    static std::shared_ptr<MainThreadQueue> Current();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    bool closed_ = false;
    bool draining_ = false;  // main thread only
};

// Owns a world's queue and drains it every frame (World::Service<MainThreadService>()).
class MainThreadService final : public WorldService {
public:
    explicit MainThreadService(World& world);
    ~MainThreadService() override;
    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }

private:
    World& world_;
    int hook_ = 0;
    std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();
};

}  // namespace engine
