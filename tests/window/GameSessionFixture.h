#pragma once
// A game at the window, as the program opens it: the shipped tables loaded,
// the progress manager, and a game session whose levels are played with the
// mouse. The helpers wait in frames of game time, never wall time.
#include <functional>
#include <string>

#include "WindowFixture.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "play/GameSession.h"
#include "play/HeadlessRun.h"
#include "screens/PopupManager.h"
#include "screens/SceneControlManager.h"

namespace windowtest {

class GameSessionFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        game::MapData::ClearTables();
        game::MapData::main.reset();
        engine::Time::SetTargetFrameRate(game::GlobalSetting::FPS);
        game::GlobalSetting::LoadConfigData();
        world->CreateObject("Managers")->AddComponent<game::PlayerDataManager>();
        Frame();
        if (game::MapData::LevelCount() == 0) game::ServerDataTable::Instance()->LoadTableFromLocalFile();
        // What the first-load scene's start step reads, for the windows' texts.
        game::ServerDataTable::Instance()->LoadLangTableFromLocalFile();
        ASSERT_GT(game::MapData::LevelCount(), 1);
        engine::GameObject* host = world->CreateObject("Session");
        world->DontDestroyOnLoad(host);
        session = host->AddComponent<game::GameSession>();
    }
    void TearDown() override {
        game::MapData::main.reset();
        game::MapData::ClearTables();
        WindowFixture::TearDown();
    }

    static game::GameMain* Gm() { return game::GameMain::main.Get(); }
    // The lobby is shown and the change to it has ended.
    bool FramesUntilLobby() {
        return FramesUntil([] {
            const game::SceneControlManager* scenes = game::SceneControlManager::Instance();
            return scenes->CurrentSceneType == game::SceneType::Lobby && !scenes->IsLoadingScene;
        });
    }
    static game::PopupManager& Popups() { return *game::PopupManager::Instance(); }
    bool Playable() {
        game::GameMain* gm = Gm();
        return gm && gm->isPlaying && !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait() &&
               !gm->isGameResult && !gm->doingStartCameraTween && !Popups().IsOpen();
    }
    // Play is possible and stays so for a while of game time: a cascade at the
    // start has ended, its pieces are at rest in their cells and its effects
    // have gone (a crush effect lasts a second).
    bool FramesUntilSettled() {
        constexpr int kCalmFrames = 60;
        int calm = 0;
        return FramesUntil([&] {
            calm = Playable() ? calm + 1 : 0;
            return calm >= kCalmFrames;
        });
    }

    void ClickAt(engine::Vector2 at) {
        inject.MouseDown(at);
        Frame();
        inject.MouseUp(at);
        Frame();
    }
    // Clicks the button of that name in the window, as a person would, once
    // it and the window around it have popped in.
    void Click(const std::string& name) {
        engine::GameObject* obj = world->FindObject(name);
        ASSERT_TRUE(obj && obj->GetComponent<engine::Button>()) << name;
        const engine::Ref<engine::GameObject> ref(obj);
        Frame();  // a window opened in the last frame starts its pop-in in this one
        ASSERT_TRUE(FramesUntil([&ref] {
            for (const engine::Transform* t = ref ? &ref->transform() : nullptr; t; t = t->parent())
                if (engine::tween::IsTweening(&t->gameObject())) return false;
            return true;
        }, 200)) << name << " keeps moving";
        ASSERT_TRUE(ref) << name << " went away";
        const engine::Rect r = engine::RectTransform::FrameOf(*obj).ScreenRect();
        ClickAt(window.ScreenToWindow({r.x + r.width / 2, r.y + r.height / 2}));
    }
    engine::Vector2 WindowPointOfCell(int x, int y) {
        game::Slot* slot = game::BoardManager::main->GetSlot(x, y);
        return WindowPointOf(*session->camera(), slot->transform().position());
    }

    // The start message and a tutorial level's page, answered as the bot
    // answers them: the message ends at once, the page is closed. (A person
    // watches the message go by and clicks the page away: PopupWindowTest.)
    void PassTheStartWindows() {
        ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == game::PopupType::PopupGameMessageStart; }));
        Frame();
        game::HeadlessRun::AnswerWindows();
        ASSERT_FALSE(Popups().IsOpen());
    }
    // The level from its start message to a settled board.
    void StartLevelAndPlay(int level) {
        session->Begin(level);
        PassTheStartWindows();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(FramesUntilSettled());
    }

    game::GameSession* session = nullptr;
};

}  // namespace windowtest
