/*
 * Makes scene objects as copies of templates looked up by name. The creation step turns the list
 * set in the scene into the lookup map, so that list cannot be found before it runs; AddItem
 * extends both list and map. The lookups with a position or rotation go through GetItemUnder, then
 * place the copy, and pass a null on untouched.
 */
#include "board/ContentAssistant.h"

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {

void ContentAssistant::OnCreate() {
    main = this;
    content.clear();
    for (const ContentAssistantItem& entry : cItems)
        if (!entry.item.empty()) content[entry.item] = entry.item;
}

void ContentAssistant::OnDestroy() {
    // A registry that has taken over main in the meantime keeps it.
    if (main == this) main.Reset();
}

void ContentAssistant::AddItem(std::string templateName, std::string category) {
    if (templateName.empty()) return;
    // Stored before the push, which moves templateName away.
    content[templateName] = templateName;
    cItems.push_back({std::move(templateName), std::move(category)});
}

engine::GameObject* ContentAssistant::GetItem(std::string_view key) { return GetItemUnder(key, nullptr); }

engine::GameObject* ContentAssistant::GetItemUnder(std::string_view key, engine::Transform* parent) {
    auto it = content.find(std::string(key));
    if (it == content.end()) {
        engine::Log::Error("FennickGame ContentAssistant GetItem: no template \"" + std::string(key) + "\"");
        return nullptr;
    }
    engine::GameObject* copy = nullptr;
    if (parent && !parent->gameObject().activeInHierarchy()) {
        // Made under a hidden parent its components would wait for their
        // creation step until it shows; a root copy has run it when moved.
        copy = world().Instantiate(it->second);
        if (copy) copy->transform().SetParent(parent, false);
    } else {
        copy = world().Instantiate(it->second, parent);
    }
    // A failed lookup has returned above, so zObj then still holds the earlier copy.
    zObj = copy;
    return copy;
}

engine::GameObject* ContentAssistant::GetItem(std::string_view key, engine::Vector3 position) {
    engine::GameObject* copy = GetItem(key);
    if (copy) copy->transform().SetPosition(position);
    return copy;
}

engine::GameObject* ContentAssistant::GetItem(std::string_view key, engine::Vector3 position,
                                              engine::Quaternion rotation) {
    engine::GameObject* copy = GetItem(key, position);
    if (copy) copy->transform().SetRotation(rotation);
    return copy;
}

}  // namespace game
