#pragma once
// Small components that effect and interface templates carry: timed
// removal and hiding, and the pooled object's self-despawn. Their settings
// are template values.
#include "engine/Component.h"

namespace game {

// Removes its object DelTime seconds (game time) after it is enabled, or
// when it is disabled before that; either way only once per use.
class AutoDestroy : public engine::Component {
public:
    float DelTime = 1;
    float removalTime = 0;
    bool isDestroy = false;

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Remove();
};

// Stays visible timeOut seconds after it is enabled, then hides (or
// destroys) its object.
class AutoVisible : public engine::Component {
public:
    float timeOut = 0;
    bool isAutoDestroy = false;
    float to = 0;

    void Disable();

protected:
    void OnCreate() override { to = timeOut; }
    void OnEnable() override { to = timeOut; }
    void OnUpdate() override;
};

// Hides its object when a template's event asks it to.
class AutoInvisible : public engine::Component {
public:
    void Disable();

protected:
    bool WantsUpdate() const override { return false; }
};

// An object that gives itself back to its pool whenever it is disabled.
class BaseObject : public engine::Component {
public:
    void Disable();
    void Destroy();

protected:
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

// Markers some templates carry; they do nothing.
class CheckPoolData : public engine::Component {
protected:
    bool WantsUpdate() const override { return false; }
};
class CroppedSprite : public engine::Component {
protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
