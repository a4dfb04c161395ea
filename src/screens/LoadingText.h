#pragma once
// An animated "LOADING" text: 0 to 4 dots, one more every half second.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace game {

class LoadingText : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    std::string loadingTxt = "LOADING";
    int countDot = 0;
    int maxCoutDot = 4;

    void WriteText();

protected:
    void OnStart() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
