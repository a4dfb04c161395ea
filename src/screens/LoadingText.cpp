/*
 * Redraws a text twice a second with a growing row of dots.
 */
#include "screens/LoadingText.h"

#include "engine/GameObject.h"

namespace game {

void LoadingText::OnStart() {
    if (!text) text = gameObject().GetComponent<engine::Text>();
    WriteText();
    InvokeRepeating("WriteText", 0.5f, 0.5f, [this] { WriteText(); });
}

void LoadingText::WriteText() {
    if (engine::Text* t = text.Get()) t->text = loadingTxt + std::string(static_cast<size_t>(countDot), '.');
    // With a maximum of 4 the dots run 0, 1, 2, 3, 4 and then 0 again.
    if (++countDot > maxCoutDot) countDot = 0;
}

}  // namespace game
