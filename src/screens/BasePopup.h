#pragma once
// A small stand-alone box beside the popup stack, with its own stack of
// shown boxes: a box shown over another hides it, and closing the new one
// shows the other again.
#include <functional>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace game {

class BasePopup : public engine::Component {
public:
    using Action = std::function<void()>;

    static inline std::vector<engine::Ref<BasePopup>> StackPopup;
    static BasePopup* CurrentPopup() { return StackPopup.empty() ? nullptr : StackPopup.back().Get(); }

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Button> buttonYes;
    engine::Ref<engine::Button> buttonNo;
    engine::Ref<engine::Text> textYes;
    engine::Ref<engine::Text> textNo;
    Action callBackClose;
    Action callBackYes;
    Action callBackNo;

    void OnClickClose() { CloseCurrentPopup(); }
    void OnClickYes();
    void OnClickNo();
    static void CloseCurrentPopup();
    void Hide();
    void Show() { gameObject().SetActive(true); }

protected:
    void OnEnable() override;
    void OnStart() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
