#pragma once
// The one-page tutorial of a new board element: one page group per
// tutorial, each with its picture and text.
#include <array>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

class PopupLiteTutorial : public Popup {
public:
    static constexpr int kPageCount = 8;
    static const std::array<std::string, kPageCount> tutorialDesc;
    std::vector<std::string> tutorialTitle;
    std::vector<engine::Ref<engine::GameObject>> ObjTutorailGroups;  // one per page
    engine::Ref<engine::Text> TextTutorialTitle;
    engine::Ref<engine::Text> TextTutorialDesc;

    // Shows page tutorialIndex; an index without a page shows none (one log line).
    void SetData(int tutorialIndex);
    int shownPage() const { return shownPage_; }

private:
    int shownPage_ = -1;
};

}  // namespace game
