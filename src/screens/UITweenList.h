#pragma once
// The tweens a window plays when it opens and when it closes, and a player
// of several such lists. On creation both lists are sorted by delay, largest
// first, and every tween is stopped at its beginning until a list plays.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "screens/UITweener.h"

namespace game {

class UITweenList : public engine::Component {
public:
    std::vector<engine::Ref<UITweener>> m_listTweenOpen;
    std::vector<engine::Ref<UITweener>> m_listTweenClose;

    const std::vector<engine::Ref<UITweener>>& listTweenOpen() const { return m_listTweenOpen; }
    // Sorts both lists and stops every tween at its beginning (the creation
    // step does this; call it again after filling the lists later).
    void PrepareTweens();
    void PlayTweenListOpen() { PlayList(m_listTweenOpen); }
    void PlayTweenListClose() { PlayList(m_listTweenClose); }

protected:
    void OnCreate() override { PrepareTweens(); }
    bool WantsUpdate() const override { return false; }

private:
    static void PlayList(std::vector<engine::Ref<UITweener>>& list);
};

class UITweenListPlayer : public engine::Component {
public:
    std::vector<engine::Ref<UITweenList>> arrUITweenList;
    void PlayTweenListOpen();
    void PlayTweenListClose();

protected:
    bool WantsUpdate() const override { return false; }
};

// A window element's tween settings.
struct TweeningPopupObject {
    float delay = 0.25f;
    float duration = 0.26f;
    engine::Ref<engine::GameObject> obj;
};

}  // namespace game
