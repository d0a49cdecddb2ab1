#pragma once

#include <cstdint>

namespace fakefault {

// The pseudo-random source of the evasive close button: a linear congruential generator
// that is never seeded, so the button takes the same walk at every start.
class JumpGenerator
{
public:
    // Advances the state (state × 134775813 + 1, modulo 2^32) and returns the upper half of
    // the 64-bit product state × range, which lies in 0 … range − 1. The window never asks
    // for less than 1; a range of 0 or below gives 0 and still advances the state, so a
    // click always consumes its two draws.
    int JumpRandom(int range);

    std::uint32_t JumpSeed() const { return m_seed; }

    static constexpr std::uint32_t multiplier = 134775813u;

private:
    std::uint32_t m_seed = 0;
};

} // namespace fakefault
