#pragma once
// Scenes: named builders loaded additively. A load completes at the start of
// a later frame (the builder runs then; roots get their creation step during
// the load). Objects made while a scene builds belong to it; unloading a scene
// destroys its roots.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class World;

class SceneLoad {
public:
    SceneLoad() = default;
    explicit SceneLoad(std::shared_ptr<bool> done) : done_(std::move(done)) {}
    bool isDone() const { return done_ && *done_; }
    bool valid() const { return static_cast<bool>(done_); }
    auto operator co_await() const {
        auto d = done_;
        return WaitUntil([d] { return !d || *d; });
    }

private:
    std::shared_ptr<bool> done_;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world);

    // Builders are shared by every world of the process.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // An unknown name logs and gives an invalid load.
    SceneLoad LoadAdditive(std::string_view name);
    void Unload(std::string_view name);
    bool IsLoaded(std::string_view name) const;
    int SceneId(std::string_view name) const;  // -1 when not loaded
    std::string SceneName(int id) const;
    std::vector<std::string> LoadedScenes() const;

    void CompletePending();  // called by the frame loop

private:
    struct Loaded {
        int id;
        std::string name;
    };
    struct Pending {
        std::string name;
        std::shared_ptr<bool> done;
    };
    World& world_;
    std::vector<Loaded> loaded_;
    std::vector<Pending> pending_;
    int nextId_ = 1;
};

}  // namespace engine
