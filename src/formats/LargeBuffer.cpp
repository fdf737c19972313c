#include "formats/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace LargeBuffer
{

void Freed::operator()(unsigned char* bytes) const
{
    std::free(bytes);
}

Bytes Allocate(std::size_t size)
{
    constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;
    Bytes buffer(static_cast<unsigned char*>(std::malloc(size)));
    const std::uintptr_t page = 4096;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(buffer.get()) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(buffer.get()) + size) & ~(page - 1);
    if (buffer && size >= HUGE_PAGE && end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    return buffer;
}

} // namespace LargeBuffer
