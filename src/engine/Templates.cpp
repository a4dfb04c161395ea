/*
 * Turns template names into object trees through one process-wide table, shared by all worlds.
 * Both instantiate calls run Build, which finds the entry, creates the root, switches it off,
 * fills it through the builder and only then settles whether it becomes active. Registration has
 * to come first: a name not yet in the table yields null.
 */
#include "engine/Templates.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Entry {
    Templates::Builder builder;
    bool activeRoot = true;
};
// Lookup by string_view needs is_transparent here as well as on the equality, where
// std::equal_to<> supplies it. The standard gives a string and a string_view of the same
// characters equal hashes, so stored keys are found.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};
// Hashed by name, looked up without a copy of it: a board build instantiates
// thousands of copies in one frame. An entry is shared, so a builder that
// registers templates itself leaves the running one alive.
using Registry = std::unordered_map<std::string, std::shared_ptr<const Entry>, NameHash, std::equal_to<>>;
// Built on first use, so Register can run from static initialisers in other source files whatever
// their order.
Registry& registry() {
    static Registry r;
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
    // Nested registration can rehash the table and invalidate `it`, so the iterator is not used
    // past this line.
    const std::shared_ptr<const Entry> entry = it->second;
    GameObject* root = world.CreateObject(std::string(name), parent);
    root->SetActive(false);
    if (entry->builder) entry->builder(*root);
    if (entry->activeRoot && !forceInactive) root->SetActive(true);
    return root;
}
}  // namespace

void Templates::Register(std::string name, Builder builder, bool activeRoot) {
    registry()[std::move(name)] = std::make_shared<const Entry>(Entry{std::move(builder), activeRoot});
}

bool Templates::Has(std::string_view name) { return registry().find(name) != registry().end(); }

void Templates::Unregister(std::string_view name) {
    auto it = registry().find(name);
    // Erases by iterator, since erasing by a string_view key needs C++23. An unknown name changes
    // nothing.
    if (it != registry().end()) registry().erase(it);
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    out.reserve(registry().size());
    for (auto& [k, v] : registry()) out.push_back(k);
    // Hash order is unspecified; sorting gives callers a stable list.
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* Templates::Instantiate(World& world, std::string_view name, Transform* parent) {
    return Build(world, name, parent, false);
}

GameObject* Templates::InstantiateInactive(World& world, std::string_view name, Transform* parent) {
    return Build(world, name, parent, true);
}

}  // namespace engine
