#include "fakefault/jumpgenerator.h"

namespace fakefault {

int JumpGenerator::JumpRandom(int range)
{
    // Unsigned 32-bit arithmetic wraps modulo 2^32 by definition.
    m_seed = m_seed * multiplier + 1u;
    if (range <= 0)
        return 0;
    const std::uint64_t product = static_cast<std::uint64_t>(m_seed) * static_cast<std::uint32_t>(range);
    return static_cast<int>(product >> 32);
}

} // namespace fakefault
