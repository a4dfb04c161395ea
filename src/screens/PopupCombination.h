#pragma once
// A window in the shared frame: the frame template (title, close button)
// is put behind the window's own content when it starts.
#include <string>

#include "engine/Object.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

class PopupCombination : public Popup {
public:
    std::string keyTextDesc;   // language-table keys
    std::string keyTextTitle;
    bool showCloseButton = true;
    std::string strDesc;       // plain texts, used when the key is empty
    std::string strTitle;
    engine::Ref<engine::Text> TextDesc;

    // The frame copy, once the window has started.
    engine::GameObject* Frame() const { return frame_.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Ref<engine::GameObject> frame_;
};

}  // namespace game
