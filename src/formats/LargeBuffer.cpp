/*
 * Allocates with malloc and asks the kernel for huge pages. The request is only a hint: its result
 * is ignored and the buffer works either way.
 */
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
    Bytes buffer(static_cast<unsigned char*>(std::malloc(size)));
    if (buffer)
        AskHugePages(buffer.get(), size);
    return buffer;
}

void AskHugePages(void* at, std::size_t size)
{
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t(2) << 20;
    constexpr std::uintptr_t PAGE = 4096;
    // Rounds start up and end down, since madvise needs a page-aligned start and partial pages may
    // hold neighbouring data.
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(at) + PAGE - 1) & ~(PAGE - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(at) + size) & ~(PAGE - 1);
    if (size >= HUGE_PAGE && end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace LargeBuffer
