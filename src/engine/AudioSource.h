#pragma once
// A sound player on an object: its clip, loop flag and volume. Headless it
// only holds that state; interface tweens fade its volume.
#include <string>

#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::string clip;
    bool loop = false;
    float volume = 1;  // 0..1

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
