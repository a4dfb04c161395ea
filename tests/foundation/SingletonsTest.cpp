// The single-instance bases.
#include <gtest/gtest.h>

#include "foundation/Singletons.h"
#include "support/WorldFixture.h"

namespace {

// Singleton bases are driven through small local types, so what Instance() returns comes from the
// bases alone. The two component bases run inside a fixture world, where removals are looked at
// after a Step; the plain base needs no world.
class Manager : public game::MonoSingleton<Manager> {};
class Keeper : public game::PersistentSingleton<Keeper> {};
struct Plain : game::Singleton<Plain> {
    int uses = 0;
};

using Singletons = testsupport::WorldFixture;

TEST_F(Singletons, MonoSingletonMakesOneWhenNoneAndTheLastCreatedWins) {
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Manager::Instance(), made);

    // A component made by hand takes over from the one that Instance() made itself, while both
    // stay alive.
    Manager* second = world->CreateObject("second")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), second);
    EXPECT_NE(made->gameObject().GetComponent<Manager>(), nullptr);  // the first one is not destroyed

    // The lookup waits for a frame after Destroy, then must fall back to the surviving component.
    world->Destroy(&second->gameObject());
    Step();
    EXPECT_EQ(Manager::Instance(), made);  // found again among the live ones
}

TEST_F(Singletons, PersistentSingletonKeepsTheFirstAndRemovesLaterComponents) {
    Keeper* first = world->CreateObject("first")->AddComponent<Keeper>();
    engine::GameObject* other = world->CreateObject("other");
    other->AddComponent<Keeper>();
    Step();
    // Creation order decides here, the reverse of the base above.
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(other->GetComponent<Keeper>(), nullptr);
    EXPECT_NE(world->FindObject("other"), nullptr);  // only the component goes
}

TEST(PlainSingleton, OneObjectMadeOnFirstUse) {
    Plain::Instance().uses++;
    Plain::Instance().uses++;
    EXPECT_EQ(Plain::Instance().uses, 2);
}

}  // namespace
