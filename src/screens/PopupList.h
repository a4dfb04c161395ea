#pragma once
// The registry of window templates: which template a window kind is copied from.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "screens/PopupType.h"

namespace game {

class PopupList : public engine::Component {
public:
    // Parallel lists, filled by the registry's template.
    std::vector<PopupType> listPopupType;
    std::vector<std::string> listPopupObject;
    std::map<PopupType, std::string> dicPopupList;

    // The template's name; empty when the kind has none.
    std::string GetPopup(PopupType type) const;

protected:
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
