#pragma once
// Goal widgets: an icon of the in-level panel that counts down as goal
// objects arrive, a goal row of the game-over popup, and a goal icon of the
// start message. Sprites are resource names ("UI/CollectIcon/" + token).
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "level/CollectBlockType.h"

namespace game {

class InGameUICollectBlock : public engine::Component {
public:
    CollectBlockType collectType = CollectBlockType::Null;
    int targetCount = 0;
    engine::Ref<engine::Image> ImageTarget;
    engine::Ref<engine::Text> TextTargetCount;
    engine::Ref<engine::GameObject> ObjCheck;

    virtual void SetData(CollectBlockType kind, int count, const std::string& sprite);
    // Shows the count left (never below 0) with a pulse; 0 shows the check mark.
    virtual void UpdateTargetCount(int count, int unused = 0);
    virtual void Reset() {}

protected:
    bool WantsUpdate() const override { return false; }
};

class CollectBlockByGameOver : public engine::Component {
public:
    engine::Ref<engine::Image> ImageTarget;
    engine::Ref<engine::Text> TextTargetCount;
    engine::Ref<engine::GameObject> ObjCheck;

    void SetData(CollectBlockType kind, int remaining, int goalCount, const std::string& sprite);
    void UpdateTargetCount(int remaining, int goalCount);

protected:
    bool WantsUpdate() const override { return false; }
};

class CollectBlockOnlyIcon : public engine::Component {
public:
    engine::Ref<engine::Image> ImageTarget;
    void SetData(CollectBlockType kind, const std::string& sprite);

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
