#pragma once
// Particle set-up that effect templates carry: the draw order of their
// particle systems, removal once the particles are done, and a scale fix
// for the screen's aspect ratio.
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The particle system on the same object: its draw order, and with
// killAfterLifetime the object goes once its last particle has lived out.
class ParticleEffect : public engine::Component {
public:
    bool killAfterLifetime = true;
    engine::ParticleSystem* ps = nullptr;  // on this same object
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

protected:
    void OnStart() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine DestroyAfter(float seconds);
};

// The draw order of every particle system in the object and its children.
class ParticleEffectIncChildren : public engine::Component {
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

protected:
    void OnStart() override;
    bool WantsUpdate() const override { return false; }
};

// Effects are authored for a 640 by 960 portrait screen; on other aspect
// ratios their particle systems are scaled so they keep their width.
class UIEffectScaler : public engine::Component {
public:
    // The scale for a screen of that size, whichever way it is held.
    static float ScaleFor(int screenWidth, int screenHeight);

protected:
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
