// Additive scene loads.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Checks that an additive scene load finishes on a later frame, marks what it creates with the
// scene's id, and can be unloaded without touching other objects. A registered function builds the
// scene, Root counts its creations, and Loader awaits the load in a routine and notes the frame it
// resumed on.
struct Root : Component {
    static int creations;
    void OnCreate() override { ++creations; }
};
int Root::creations = 0;

struct Loader : Component {
    bool loaded = false;
    int64_t loadedFrame = -1;
    Routine Load() {
        co_await world().scenes().LoadAdditive("Menu");
        loaded = true;
        loadedFrame = Time::FrameCount();
    }
};

TEST(ScenesTest, LoadCompletesOnALaterFrameAndRootsAreCreatedDuringIt) {
    SceneManager::Register("Menu", [](World& w) {
        GameObject* root = w.CreateObject("MenuRoot");
        root->AddComponent<Root>();
        w.CreateObject("child", &root->transform());
    });
    World world;
    // The counter is static and outlives any one World, so it has to start from zero here.
    Root::creations = 0;
    auto* loader = world.CreateObject("loader")->AddComponent<Loader>();
    world.Step();
    loader->StartRoutine(loader->Load());
    EXPECT_FALSE(world.scenes().IsLoaded("Menu"));
    EXPECT_EQ(Root::creations, 0);
    world.Step();
    EXPECT_TRUE(world.scenes().IsLoaded("Menu"));
    EXPECT_EQ(Root::creations, 1);
    EXPECT_TRUE(loader->loaded);
    // The first Step is frame 1 and the routine starts after it, so the load lands in frame 2.
    EXPECT_EQ(loader->loadedFrame, 2);
    GameObject* root = world.FindObject("MenuRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->sceneId(), world.scenes().SceneId("Menu"));
    EXPECT_EQ(world.RootObjects(world.scenes().SceneId("Menu")).size(), 1u);

    // Taken before the unload: the Ref turns false once the object is gone, which the raw pointer
    // cannot show.
    Ref<GameObject> ref(root);
    world.scenes().Unload("Menu");
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(world.scenes().IsLoaded("Menu"));
    EXPECT_NE(world.FindObject("loader"), nullptr);  // other scenes stay
}

TEST(ScenesTest, UnknownSceneIsReported) {
    World world;
    LogCapture log;
    Log::SetEcho(false);
    SceneLoad load = world.scenes().LoadAdditive("Nowhere");
    Log::SetEcho(true);
    EXPECT_FALSE(load.valid());
    EXPECT_TRUE(log.Contains("Nowhere"));
}

}  // namespace
