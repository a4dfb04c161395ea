#include "engine/Templates.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Entry {
    Templates::Builder builder;
    bool activeRoot = true;
};
std::map<std::string, Entry, std::less<>>& registry() {
    static std::map<std::string, Entry, std::less<>> r;
    return r;
}

GameObject* Build(World& world, std::string_view name, Transform* parent, bool forceInactive) {
    if (name.empty()) {
        Log::Error("Templates: instantiate with an empty template name");
        return nullptr;
    }
    auto it = registry().find(name);
    if (it == registry().end()) {
        Log::Error("Templates: no template named '" + std::string(name) + "'");
        return nullptr;
    }
    Entry entry = it->second;  // the builder may register templates itself
    GameObject* root = world.CreateObject(std::string(name), parent);
    root->SetActive(false);
    if (entry.builder) entry.builder(*root);
    if (entry.activeRoot && !forceInactive) root->SetActive(true);
    return root;
}
}  // namespace

void Templates::Register(std::string name, Builder builder, bool activeRoot) {
    registry()[std::move(name)] = Entry{std::move(builder), activeRoot};
}

bool Templates::Has(std::string_view name) { return registry().find(name) != registry().end(); }

void Templates::Unregister(std::string_view name) {
    auto it = registry().find(name);
    if (it != registry().end()) registry().erase(it);
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry()) out.push_back(k);
    return out;
}

GameObject* Templates::Instantiate(World& world, std::string_view name, Transform* parent) {
    return Build(world, name, parent, false);
}

GameObject* Templates::InstantiateInactive(World& world, std::string_view name, Transform* parent) {
    return Build(world, name, parent, true);
}

}  // namespace engine
