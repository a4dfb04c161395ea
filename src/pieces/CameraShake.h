#pragma once
// The board effects' shake of the main camera. A new shake first completes
// the one still running, so overlapping shakes never leave the camera away
// from where it stood.
namespace game {

// Shakes the main camera's position in x and y for `duration` seconds
// (vibrato 10, randomness 90, no snapping, fading out); nothing without a camera.
void ShakeMainCamera(float duration, float strength);

}  // namespace game
