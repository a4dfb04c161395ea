#pragma once
// Named builders of object trees: what an engine's editor would have authored
// as a prefab. A builder receives a fresh, still inactive root and adds its
// components, children and field values; the root is activated afterwards
// (so OnCreate sees the filled fields) unless the template keeps it inactive.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;

    // Registering a name again replaces the builder.
    static void Register(std::string name, Builder builder, bool activeRoot = true);
    static bool Has(std::string_view name);
    static void Unregister(std::string_view name);
    static std::vector<std::string> Names();

    // Null, with a log line, for an empty or unknown name.
    static GameObject* Instantiate(World& world, std::string_view name, Transform* parent = nullptr);
    // The same, but the root stays inactive whatever the template says (pools use this).
    static GameObject* InstantiateInactive(World& world, std::string_view name, Transform* parent = nullptr);
};

}  // namespace engine
