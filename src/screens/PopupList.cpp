/*
 * Turns the two parallel lists into a map from window kind to template name when the component is
 * created, so the lists must be filled before that; later lookups read just the map.
 */
#include "screens/PopupList.h"

#include <algorithm>

#include "engine/Log.h"

namespace game {

void PopupList::OnCreate() {
    dicPopupList.clear();
    if (listPopupType.size() != listPopupObject.size())
        engine::Log::Error("FennickGame PopupList: " + std::to_string(listPopupType.size()) + " kinds but " +
                           std::to_string(listPopupObject.size()) + " templates, the extra ones are ignored");
    const size_t count = std::min(listPopupType.size(), listPopupObject.size());
    // Pairs go by index, and emplace keeps the first entry for a repeated kind. Three kinds with
    // two templates give two entries.
    for (size_t i = 0; i < count; ++i)
        if (!dicPopupList.emplace(listPopupType[i], listPopupObject[i]).second)
            engine::Log::Error("FennickGame PopupList: kind " + std::to_string(static_cast<int>(listPopupType[i])) +
                               " is registered twice, \"" + listPopupObject[i] + "\" is ignored");
}

std::string PopupList::GetPopup(PopupType type) const {
    const auto it = dicPopupList.find(type);
    return it == dicPopupList.end() ? std::string() : it->second;
}

}  // namespace game
