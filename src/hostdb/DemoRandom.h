#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace norva::hostdb {

// The demo's source of chance. The engine's output is fixed by the standard;
// the distributions are written here because the standard library's differ
// between implementations, and a seed must give the same plant everywhere.
class DemoRandom {
public:
    explicit DemoRandom(uint64_t seed) : engine_(seed) {}

    // A whole number in [low, high].
    int64_t between(int64_t low, int64_t high) {
        uint64_t span = static_cast<uint64_t>(high - low) + 1;
        return low + static_cast<int64_t>(engine_() % span);
    }
    // A real number in [0, 1).
    double unit() { return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double probability) { return unit() < probability; }
    // Roughly normal (sum of twelve uniforms): plain arithmetic, so no libm
    // difference can change a value.
    double normal(double mean, double deviation) {
        double sum = 0;
        for (int i = 0; i < 12; ++i) sum += unit();
        return mean + (sum - 6.0) * deviation;
    }
    // An index drawn with the given relative weights.
    size_t weighted(const std::vector<double>& weights) {
        double total = 0;
        for (double w : weights) total += w;
        double point = unit() * total;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (point < weights[i]) return i;
            point -= weights[i];
        }
        return weights.size() - 1;
    }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(between(0, static_cast<int64_t>(items.size()) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace norva::hostdb
