/*
 * Fills the one-page tutorial window: SetData checks the page number, switches on that page's
 * group, sets its text and remembers the number.
 */
#include "screens/PopupLiteTutorial.h"

#include "engine/Log.h"

namespace game {

// The index is the page number shared with ObjTutorailGroups, so reordering these lines means
// reordering the groups.
const std::array<std::string, PopupLiteTutorial::kPageCount> PopupLiteTutorial::tutorialDesc = {
    "Try to match 3 same Candies!",
    "Match the Candies within the Candy Jail!",
    "Match the Candies around the Biscuit.",
    "Match the Candies on the Ice Cubes.",
    "Match the Candies on the Cheese to spread it.",
    "Bring the Orange Cake down to the bottom of the board.",
    "Find the Lollipop behind the Biscuit!",
    "Match the Candies & Find the Silvers!",
};

void PopupLiteTutorial::SetData(int tutorialIndex) {
    if (tutorialIndex < 0 || tutorialIndex >= kPageCount) {
        engine::Log::Error("FennickGame PopupLiteTutorial SetData: no page " + std::to_string(tutorialIndex));
        // Leaves shownPage_ and the window's contents as they were.
        return;
    }
    const auto page = static_cast<size_t>(tutorialIndex);
    if (page < ObjTutorailGroups.size())
        if (engine::GameObject* group = ObjTutorailGroups[page].Get()) group->SetActive(true);
    if (engine::Text* desc = TextTutorialDesc.Get()) desc->text = tutorialDesc[page];
    shownPage_ = tutorialIndex;
}

}  // namespace game
