#pragma once
// The registry of named templates set in the game scene; the board and many
// other parts make their scene objects as copies of them.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/ContentAssistantItem.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class ContentAssistant : public engine::Component {
public:
    static inline engine::Ref<ContentAssistant> main;

    std::vector<ContentAssistantItem> cItems;  // set in the scene, before the creation step
    std::unordered_map<std::string, std::string> content;
    engine::Ref<engine::GameObject> zObj;  // the last copy made

    // A new copy of the template registered under key; none (logged) when the
    // registry does not hold it.
    engine::GameObject* GetItem(std::string_view key);
    // A copy made straight under parent with its template's local values: the
    // transform a root copy gets when moved there keeping those values, placed
    // once instead of twice, and its components created as a root copy's are.
    // A null parent makes a root copy.
    engine::GameObject* GetItemUnder(std::string_view key, engine::Transform* parent);
    engine::GameObject* GetItem(std::string_view key, engine::Vector3 position);
    engine::GameObject* GetItem(std::string_view key, engine::Vector3 position, engine::Quaternion rotation);
    template <class T>
    T* GetItem(std::string_view key) {
        engine::GameObject* obj = GetItem(key);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetItemUnder(std::string_view key, engine::Transform* parent) {
        engine::GameObject* obj = GetItemUnder(key, parent);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetItem(std::string_view key, engine::Vector3 position) {
        engine::GameObject* obj = GetItem(key, position);
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    // Registers one more template after the creation step (a scene built in code).
    void AddItem(std::string templateName, std::string category = {});
    bool Contains(std::string_view key) const { return content.contains(std::string(key)); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
