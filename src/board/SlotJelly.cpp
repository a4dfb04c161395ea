// Jelly levels: every cell gets a hidden jelly layer at the board build; the
// cells the board record marks as jelly tiles are painted at the start of
// play by a blob that flies in from the jelly goal icon, and every later
// crush on an unpainted cell paints it and counts one jelly.
#include <algorithm>

#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/SoundSFX.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kFirstFlightDelay = 1.0f;
constexpr float kBlobScaleTime = 0.74f;
constexpr float kFlightArcHeight = 300.0f;
constexpr float kSplashTime = 1.9f;

void SetMainCameraDepth(float depth) {
    if (engine::Camera* camera = engine::Camera::Main()) camera->depth = depth;
}

// Back to the effect pool, now or after delay seconds of game time.
void ReturnEffect(engine::GameObject* obj, float delay) {
    engine::Pool* pool = GamePools::IsEnablePoolGameEffect() ? GamePools::PoolGameEffect() : nullptr;
    if (!pool || !obj || !pool->IsSpawned(obj)) return;
    if (delay > 0)
        pool->Despawn(obj, delay);
    else
        pool->Despawn(obj);
}

bool IsJellyLevel() { return MapData::main && MapData::main->target == GoalTarget::Jelly; }

}  // namespace

void Slot::GenerateJellyLayer() {
    JellyLayer = MakeLayer("JellyLayer", false);
    if (engine::SpriteRenderer* layer = JellyLayer.Get()) layer->SetEnabled(false);
}

bool Slot::CanPaintJelly() const { return !isRailRoad && !IsPaintedJelly && IsJellyLevel(); }

void Slot::PaintJelly(bool decreaseCollect) {
    if (!CanPaintJelly()) return;
    IsPaintedJelly = true;
    if (decreaseCollect)
        if (GameMain* gm = GameMain::main.Get()) gm->DecreaseCollect(CollectBlockType::Jelly, false);
    if (engine::GameObject* burst = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JellyLayerMake)) {
        for (engine::SpriteRenderer* r : burst->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->sortingLayerName = "Default";
        burst->transform().SetParent(&transform(), false);
        burst->transform().SetLocalPosition({});
        burst->transform().SetLocalScale({1, 1, 1});
        ReturnEffect(burst, delayPaintJellyTime);
    }
    SoundSFX::PlayCap(SFXIndex::JellyMake);
    StartRoutine(delayPaintJelly());
}

engine::Routine Slot::delayPaintJelly() {
    co_await engine::WaitSeconds(delayPaintJellyTime);
    if (engine::SpriteRenderer* layer = JellyLayer.Get()) layer->SetEnabled(true);
}

void Slot::PaintJellyFirst() {
    if (!CanPaintJelly()) return;
    IsPaintedJelly = true;
    StartRoutine(delayPaintJellyFirst());
}

engine::Routine Slot::delayPaintJellyFirst() {
    co_await engine::WaitSeconds(kFirstFlightDelay);
    SoundSFX::PlayCap(SFXIndex::JellyMake);
    SetMainCameraDepth(1);
    BoardManager* board = BoardManager::main.Get();
    const engine::Vector3 target = board ? board->GetSlotPosition(x, y) : transform().position();
    engine::Ref<engine::GameObject> blob = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JamShootPurple);
    engine::Vector3 start = target;
    if (engine::GameObject* shot = blob.Get()) {
        shot->transform().SetParent(&transform(), true);
        CPanelGameUI* panel = CPanelGameUI::Instance();
        shot->transform().SetPosition(panel ? panel->GetCollectObjectGameCameraPosition(CollectBlockType::Jelly)
                                            : target);
        engine::tween::Scale(shot->transform(), 1.0f, kBlobScaleTime).SetEase(engine::Ease::OutBack);
        start = shot->transform().position();
    }
    // The arc rises above the higher of its two ends, so a blob that starts
    // above the board still comes down onto its cell.
    const engine::Vector3 control{(start.x + target.x) / 2, std::max(start.y, target.y) + kFlightArcHeight, 0};
    const engine::Vector3 scaleStart{1, 1, 1}, scaleControl{3, 3, 3}, scaleEnd{1, 1, 1};
    for (float t = 0; t < 1;) {
        if (engine::GameObject* shot = blob.Get()) {
            shot->transform().SetPosition(Utils::Bezier(t, start, control, target));
            shot->transform().SetLocalScale(Utils::Bezier(t, scaleStart, scaleControl, scaleEnd));
        }
        t += engine::Time::DeltaTime() * jellyEffectSpeed;
        co_await engine::NextFrame();
    }
    ReturnEffect(blob.Get(), 0);
    if (engine::GameObject* splash = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JamSpreadPurple)) {
        splash->transform().SetPosition(target);
        ReturnEffect(splash, kSplashTime);
    }
    SoundSFX::Play(SFXIndex::JamDrop);
    if (engine::SpriteRenderer* layer = JellyLayer.Get()) layer->SetEnabled(true);
    SetMainCameraDepth(0);
    isFirstJellyComplete = true;
}

void BoardManager::GenerateJelly() {
    Slot::isFirstJellyComplete = false;
    if (!boardData) return;
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y)
            if (Slot* slot = GetSlot(x, y); slot && boardData->slots[x][y]) slot->GenerateJellyLayer();
}

void BoardManager::GenerateJellyFirst() {
    SetMainCameraDepth(1);
    int flights = 0;
    if (boardData)
        for (int x = 0; x < BoardWidth(); ++x)
            for (int y = 0; y < BoardHeight(); ++y) {
                Slot* slot = GetSlot(x, y);
                if (!slot || !boardData->jellyTile[x][y]) continue;
                const bool wasPainted = slot->IsPaintedJelly;
                slot->PaintJellyFirst();
                if (!wasPainted && slot->IsPaintedJelly) ++flights;
            }
    // Without a flight nothing would ever mark the first jelly laid, and
    // every swap and obstacle phase waits for it.
    if (flights == 0) {
        SetMainCameraDepth(0);
        Slot::isFirstJellyComplete = true;
    }
}

void BoardManager::GenerateEmptyTile() {
    if (Slot::jellyModeTileTestLogicIndex == 0) return;
    for (const engine::Ref<Slot>& ref : slots)
        if (Slot* slot = ref.Get()) slot->GenerateEmptyLayer();
}

}  // namespace game
