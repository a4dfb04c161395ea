#pragma once
// Seedable pseudo-random source. The generator (xoshiro256**, seeded through
// splitmix64) and every mapping to ranges are our own, so a seed gives the
// same sequence on every compiler and standard library; replays and tests
// depend on that.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1);

    void Seed(uint64_t seed);

    uint64_t NextU64();
    uint32_t NextU32();

    // Uniform in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform in [min, max], both ends included; the order of the bounds
    // does not matter.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    // True with probability p; p <= 0 is never, p >= 1 always.
    bool Chance(float p);

    // Fisher-Yates, drawing through Range so the order depends only on the seed.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(Range(0, static_cast<int>(i)));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

    // The process-wide source game code draws from; the app seeds it at start.
    static Random& Global();
    // The source of what only shows (shake directions and the like): drawing
    // from it never moves Global(), so a seeded game replays the same moves
    // whatever the screen did.
    static Random& Looks();

private:
    uint64_t s_[4];
};

}  // namespace engine
