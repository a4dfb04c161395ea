// Component lookups by type answer as a dynamic cast does, also from the
// cast cache: the second lookup of a dynamic type reuses the first's answer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

using namespace engine;

namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};
// An interface beside the component: its part sits at an offset.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class Mixed : public Derived, public Tagged {};
class MixedFirst : public Tagged, public Other {};

template <class T>
void ExpectSameAsDynamicCast(const std::vector<Component*>& all) {
    for (int round = 0; round < 2; ++round)
        for (Component* c : all) {
            SCOPED_TRACE(round);
            EXPECT_EQ(detail::ComponentCast<T>(c), dynamic_cast<T*>(c));
        }
}

TEST(ComponentCastTest, AnswersAsADynamicCastFromTheCacheToo) {
    World world;
    GameObject* g = world.CreateObject("g");
    std::vector<Component*> all = {&g->transform(), g->AddComponent<Base>(), g->AddComponent<Derived>(),
                                   g->AddComponent<Other>(), g->AddComponent<Mixed>(), g->AddComponent<MixedFirst>(),
                                   g->AddComponent<Derived>()};
    ExpectSameAsDynamicCast<Base>(all);
    ExpectSameAsDynamicCast<Derived>(all);
    ExpectSameAsDynamicCast<Other>(all);
    ExpectSameAsDynamicCast<Mixed>(all);
    ExpectSameAsDynamicCast<MixedFirst>(all);
    ExpectSameAsDynamicCast<Tagged>(all);
    ExpectSameAsDynamicCast<Transform>(all);
    EXPECT_EQ(detail::ComponentCast<Base>(nullptr), nullptr);

    // The interface part of each mixed object is its own, at its offset.
    Tagged* first = detail::ComponentCast<Tagged>(all[4]);
    Tagged* second = detail::ComponentCast<Tagged>(all[5]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(static_cast<void*>(first), static_cast<void*>(all[4]));
    EXPECT_NE(static_cast<void*>(second), static_cast<void*>(all[5]));
    EXPECT_EQ(first->tag, 7);
    EXPECT_EQ(second->tag, 7);

    // Lookups on the object agree in order and kind.
    EXPECT_EQ(g->GetComponent<Derived>(), all[2]);
    EXPECT_EQ(g->GetComponents<Base>(), (std::vector<Base*>{static_cast<Base*>(all[1]), static_cast<Base*>(all[2]),
                                                             static_cast<Base*>(static_cast<Mixed*>(all[4])),
                                                             static_cast<Base*>(all[6])}));
    EXPECT_EQ(world.FindAll<Other>().size(), 2u);
}

}  // namespace
