/* A floor's image buffer from malloc in huge pages, as the program asks for
 * its images: first touches of small pages cost more than the decoding on
 * some machines, and are not the work measured. */
#pragma once

#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>

static inline void* HugePagesMalloc(size_t size)
{
    void* buffer = malloc(size);
    const uintptr_t start = ((uintptr_t)buffer + 4095) & ~(uintptr_t)4095;
    const uintptr_t end = ((uintptr_t)buffer + size) & ~(uintptr_t)4095;
    if (buffer && end > start)
        madvise((void*)start, end - start, MADV_HUGEPAGE);
    return buffer;
}
