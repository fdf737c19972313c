/*
 * Measures memory growth through Linux's /proc/self, as the peak resident size less the size noted
 * at construction.
 */
#include "support/PeakMemory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

/// A line of /proc/self/status, such as "VmHWM", in kB.
long MemoryKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        // The added 1 steps over the colon, and atol() skips the blanks before the number.
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    }
    return -1;
}

} // namespace

PeakMemory::PeakMemory()
{
    // The temporary stream closes at the end of this statement, so the reset is written before the
    // size is read.
    std::ofstream("/proc/self/clear_refs") << "5";
    m_before = MemoryKilobytes("VmRSS");
}

long PeakMemory::GrowthKilobytes() const
{
    return MemoryKilobytes("VmHWM") - m_before;
}
