#include "engine/Random.h"

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// 24 random bits: exactly representable in a float, so the grid is even.
constexpr uint32_t kFloatBits = 24;
constexpr float kFloatSteps = static_cast<float>((1u << kFloatBits) - 1);

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    // splitmix64 never yields four zero words, which would stall xoshiro.
    uint64_t x = seed;
    for (auto& word : s_) word = SplitMix64(x);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// The high half: xoshiro's low bits are its weakest.
uint32_t Random::NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Draws below `threshold` would make the low results more likely than the
    // rest (2^32 is not a multiple of span); throw them away.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r;
    do {
        r = NextU32();
    } while (r < threshold);
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

float Random::Value() {
    return static_cast<float>(NextU32() >> (32 - kFloatBits)) / kFloatSteps;
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * Value();
    // Rounding in the lerp may step just past a bound.
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

bool Random::Chance(float p) {
    if (p <= 0.f) return false;
    if (p >= 1.f) return true;
    // Half-open [0, 1) here, so Chance(p) has probability p exactly on the grid.
    const float u = static_cast<float>(NextU32() >> (32 - kFloatBits)) /
                    static_cast<float>(1u << kFloatBits);
    return u < p;
}

Random& Random::Global() {
    static Random instance;
    return instance;
}

Random& Random::Looks() {
    static Random instance(0x5eed100c5ULL);
    return instance;
}

}  // namespace engine
