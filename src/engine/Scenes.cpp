/*
 * A load takes two steps: LoadAdditive queues the name with a shared flag, and CompletePending
 * later runs the builder and sets the flag, which ends a wait on the SceneLoad. A name must be
 * registered before LoadAdditive is called. Builders sit in one static map, while the queue,
 * loaded list and ids belong to each manager.
 */
#include "engine/Scenes.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
// Built on first use, so Register also works during static initialization.
std::map<std::string, SceneManager::Builder, std::less<>>& builders() {
    static std::map<std::string, SceneManager::Builder, std::less<>> b;
    return b;
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) { loaded_.push_back({0, "Main"}); }

void SceneManager::Register(std::string name, Builder builder) { builders()[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) { return builders().find(name) != builders().end(); }

SceneLoad SceneManager::LoadAdditive(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Scenes: no scene named '" + std::string(name) + "'");
        return {};
    }
    auto done = std::make_shared<bool>(false);
    pending_.push_back({std::string(name), done});
    return SceneLoad(done);
}

void SceneManager::CompletePending() {
    if (pending_.empty()) return;
    std::vector<Pending> now;
    // A builder may call LoadAdditive: that load lands in the emptied queue and waits for the next
    // call.
    now.swap(pending_);
    for (auto& p : now) {
        auto it = builders().find(p.name);
        if (it == builders().end()) continue;
        // A copy, so a builder that registers its own name again does not replace the function
        // being run.
        Builder b = it->second;
        int id = nextId_++;
        // Listed before the build, so IsLoaded is already true inside the builder while isDone is
        // still false.
        loaded_.push_back({id, p.name});
        int previous = world_.activeSceneId();
        world_.SetActiveSceneId(id);
        b(world_);
        world_.SetActiveSceneId(previous);
        *p.done = true;
    }
}

void SceneManager::Unload(std::string_view name) {
    int id = SceneId(name);
    if (id <= 0) return;  // the first scene holds the managers and stays
    for (GameObject* root : world_.RootObjects(id)) world_.Destroy(root);
    std::erase_if(loaded_, [id](const Loaded& l) { return l.id == id; });
}

bool SceneManager::IsLoaded(std::string_view name) const { return SceneId(name) >= 0; }

int SceneManager::SceneId(std::string_view name) const {
    // Newest first: with one name loaded as ids 1 and 2, Unload removes 2, and a second call
    // removes 1.
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
        if (it->name == name) return it->id;
    return -1;
}

std::string SceneManager::SceneName(int id) const {
    for (auto& l : loaded_)
        if (l.id == id) return l.name;
    return {};
}

std::vector<std::string> SceneManager::LoadedScenes() const {
    std::vector<std::string> out;
    for (auto& l : loaded_) out.push_back(l.name);
    return out;
}

}  // namespace engine
