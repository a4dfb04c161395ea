/*
 * Fills goal widgets with a sprite and, where they have one, a count. In the two counting widgets
 * SetData clears the check mark and sets the picture, then hands the numbers to UpdateTargetCount,
 * which can be called alone afterwards; the third widget has just its picture.
 */
#include "play/InGameUICollectBlock.h"

#include <algorithm>
#include <string>

#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "screens/SceneControlManager.h"

namespace game {
namespace {

void ShowSprite(engine::Image* image, const std::string& sprite) {
    if (!image) return;
    image->sprite = sprite;
    image->SetNativeSize();
}

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

bool EditorTestPlay() {
    const SceneControlManager* scenes = SceneControlManager::HasInstance() ? SceneControlManager::Instance() : nullptr;
    return scenes && scenes->OldSceneType == SceneType::MapTool;
}

}  // namespace

void InGameUICollectBlock::SetData(CollectBlockType kind, int count, const std::string& sprite) {
    // Hidden before the update, which turns it on again for a count of 0. collectType must also be
    // set by then, because it decides which number is shown.
    Show(ObjCheck, false);
    targetCount = count;
    collectType = kind;
    ShowSprite(ImageTarget.Get(), sprite);
    UpdateTargetCount(count);
}

void InGameUICollectBlock::UpdateTargetCount(int count, int /*unused*/) {
    count = std::max(count, 0);
    // Text and check mark can follow different numbers: with count 3 and one friend left on the
    // board the text reads 1, and the mark still waits for count 0.
    int shown = count;
    // During play the rescue icon counts the friends still on the board.
    if (collectType == CollectBlockType::RescueFriend && !EditorTestPlay())
        if (BoardManager* board = BoardManager::main.Get()) shown = board->remainRescueFriendInBoard;
    if (engine::Text* text = TextTargetCount.Get()) {
        text->text = std::to_string(shown);
        engine::Transform& t = text->transform();
        // A pulse still running would leave the text between 1 and 2 times its size; SetTarget
        // below is what lets this call find it.
        engine::tween::KillTweensOf(&t);
        t.SetLocalScale({1, 1, 1});
        engine::tween::NewSequence()
            .Append(engine::tween::Scale(t, 2.f, 0.2f))
            .Append(engine::tween::Scale(t, 1.f, 0.2f))
            .SetTarget(&t);
    }
    if (count == 0) Show(ObjCheck, true);
}

void CollectBlockByGameOver::SetData(CollectBlockType /*kind*/, int remaining, int goalCount,
                                     const std::string& sprite) {
    Show(ObjCheck, false);
    ShowSprite(ImageTarget.Get(), sprite);
    UpdateTargetCount(remaining, goalCount);
}

void CollectBlockByGameOver::UpdateTargetCount(int remaining, int goalCount) {
    if (engine::Text* text = TextTargetCount.Get()) {
        text->gameObject().SetActive(true);
        // For 3 of 10 this reads "3 /10", with the 3 in red.
        text->text = "<color=#ff0000ff>" + std::to_string(remaining) + " </color>/" +
                     std::to_string(std::max(goalCount, 0));
    }
    if (engine::Image* image = ImageTarget.Get()) image->transform().SetLocalScale({1.6f, 1.6f, 1});
}

void CollectBlockOnlyIcon::SetData(CollectBlockType /*kind*/, const std::string& sprite) {
    ShowSprite(ImageTarget.Get(), sprite);
}

}  // namespace game
