/*
 * Hands work from any thread to the thread that calls Drain. The mutex guards the pending list and
 * the closed flag, and is never held while an action runs or is destroyed by Drain or Close, so
 * actions may call back into the queue. MainThreadService ties draining and closing to its world.
 */
#include "engine/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {

bool MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!closed_) {
            pending_.push_back(std::move(action));
            return true;
        }
    }
    return false;  // the action (and what it holds) goes outside the lock
}

size_t MainThreadQueue::Drain() {
    if (draining_) return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole list at once leaves an empty one for new posts, which wait for the next
        // Drain.
        batch.swap(pending_);
    }
    draining_ = true;
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThreadQueue: an action failed: ") + e.what());
        } catch (...) {
            Log::Error("MainThreadQueue: an action failed");
        }
    }
    draining_ = false;
    // Counts actions that threw as well.
    return batch.size();
}

size_t MainThreadQueue::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::Close() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(pending_);
    }
    // Destroyed here, outside the lock: a capture's destructor may post.
}

bool MainThreadQueue::IsClosed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

std::shared_ptr<MainThreadQueue> MainThreadQueue::Current() {
    if (World* w = World::Current()) return w->Service<MainThreadService>().queue();
    // Callers get a usable pointer instead of null; its Post returns false.
    auto closed = std::make_shared<MainThreadQueue>();
    closed->Close();
    return closed;
}

MainThreadService::MainThreadService(World& world) : world_(world) {
    hook_ = world_.AddHook(FrameHook::Input, [q = queue_.get()] { q->Drain(); });
}

MainThreadService::~MainThreadService() {
    // The hook holds a raw pointer to the queue, so it goes before queue_ is released.
    world_.RemoveHook(hook_);
    queue_->Close();
}

}  // namespace engine
