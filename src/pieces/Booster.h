#pragma once
// A booster of the in-level bar: one component on each bar button, of the
// kind its subclass gives. Pressing the button chooses the booster (or, at
// count 0, opens the window that sells it); a board booster then waits for
// a touched cell, resolves it without spending a move and ends with the
// level controller's booster turn. Every use spends one booster from the
// player's progress; a cancel spends nothing.
#include <optional>
#include <string>

#include "data/BoosterType.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "foundation/BoardPosition.h"
#include "pieces/SFXIndex.h"

namespace game {

class Chip;
class InGameUIBoosterUsingGuide;
class Slot;

class Booster : public engine::Component {
public:
    using BoosterType = game::BoosterType;
    static constexpr engine::Color colorDarkBrown{185.f / 255, 59.f / 255, 0, 1};

    engine::Ref<engine::Image> bgImage;
    BoosterType boosterType = BoosterType::Hammer;
    engine::Ref<engine::GameObject> buttonAdObj;
    engine::Ref<engine::GameObject> buttonBuy;
    engine::Ref<engine::GameObject> highLight;
    engine::Ref<engine::GameObject> frameBgObj;
    engine::Ref<engine::GameObject> buttonNumberObj;
    engine::Ref<engine::GameObject> CenterPosition;
    engine::Ref<InGameUIBoosterUsingGuide> guide;
    engine::Ref<engine::Image> itemImage;
    bool mIsTutorial = false;
    bool onSelect = false;
    engine::Ref<engine::GameObject> selectEffect;
    engine::Ref<engine::GameObject> selectFail;
    engine::Ref<engine::Text> TextBoosterCount;
    int uiIndex = 0;
    bool isUsingAdItem = false;

    // The children above, by name; the guide from the panel.
    virtual void Caching();
    virtual void ForceStart();
    // Chooses the booster; isTutorial is a forced use (no play-state checks).
    // The base only marks the choice (frame rate, the panel's flag).
    virtual void UseBooster(bool isTutorial);
    virtual void CancelBooster();
    virtual void UpdateTextBoosterCount();

    // May the booster be used now; at count 0 opens the window that sells it.
    bool CheckEnableBooster(bool isTutorial);
    // The same play-state checks for a booster placed before the level: at
    // count 0 it opens no selling window.
    bool CheckEnableBoosterForPreBooster(bool isTutorial);
    // A turned device gives a chosen booster up.
    void OrientationChange(int /*orientation*/) {
        if (onSelect) CancelBooster();
    }
    void CompleteUseBooster();
    void CompleteUseItem();
    engine::Routine EffectSelectFail(engine::Vector3 at);
    std::string GetItemSprite() const;
    void SetImage();
    bool IsLocked() const { return false; }
    void SetUiIndex(int i) { uiIndex = i; }

    // The player's count of this kind.
    int Count() const;
    // "Hammer", "CandyPack", "Shuffle", "HBomb", "VBomb".
    static const char* KindName(BoosterType kind);
    // The cell the next aiming step takes, as if touched there (the
    // headless input and tests aim this way).
    void AimAt(int x, int y) { scriptedTarget_ = BoardPosition{x, y}; }
    // Chosen and waiting for a cell, or resolving its use.
    bool IsBusy() const { return onSelect || resolving_; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

    // The choosing steps every board booster shares: the base UseBooster,
    // then the select effect and the guide for this button alone.
    void BeginUse(bool isTutorial, const std::string& guideText);
    // The press of a board booster's button: refused when it cannot be used
    // now; a second press of the chosen one gives it up; else it is chosen,
    // its button sound plays and aiming starts.
    void ChooseBoardBooster(bool isTutorial, const std::string& guideText, SFXIndex buttonSound);
    // The aimed cell is taken: play is held while the use resolves. False
    // without a level controller or board (nothing to resolve on).
    bool BeginResolving();
    // Shows or hides the select effect and the guide together.
    void ShowChosen(bool on);
    void ReleasePressed();
    // Quiet play in which a booster may start (unless forced).
    static bool PlayAllowsBooster(bool isTutorial);
    // Waits for a target cell; *out stays empty when the choice was given up.
    engine::Routine Aim(std::shared_ptr<std::optional<BoardPosition>> out);
    // A target the kind refuses keeps the booster chosen.
    virtual bool AcceptsTarget(Slot* cell) const;
    // The kind's aiming routine, started by UseBooster.
    virtual engine::Routine AimAndResolve() = 0;
    // Starts the aiming routine, stopping one left over from an earlier choice.
    void StartAiming();

    // Makes room on the cell for the booster's bomb: a piece under an
    // obstacle (after the obstacle's hit) and a bring-down object are put
    // aside, any other piece is destroyed. *colour is the destroyed piece's
    // colour, 0 with an obstacle or without a piece.
    static engine::Ref<Chip> ClearCellForBomb(int x, int y, int* colour);
    // The piece put aside becomes the cell's piece again.
    static void PutBack(int x, int y, const engine::Ref<Chip>& aside);
    // A copy of the effect template, a plain object where the art has none.
    engine::GameObject* MakeEffectCopy(const char* name);
    // Gives play back and runs the booster turn.
    static void EndBoardTurn();

    bool resolving_ = false;

private:
    std::optional<BoardPosition> scriptedTarget_;
    engine::RoutineHandle aiming_;
    int cancelListener_ = 0;
};

}  // namespace game
