#pragma once

#include <cstddef>
#include <memory>

/// Memory for an image's worth of bytes, from malloc, so that the toolkit's
/// image can take it and free it. A large buffer asks for huge pages: a first
/// touch of each small page costs more than the work done on what it holds.
namespace LargeBuffer
{

struct Freed
{
    void operator()(unsigned char* bytes) const;
};
using Bytes = std::unique_ptr<unsigned char, Freed>;

/// Size bytes, not cleared; null when there is no memory for them.
Bytes Allocate(std::size_t size);

/// Asks for huge pages for the size bytes at, before they are first touched.
void AskHugePages(void* at, std::size_t size);

} // namespace LargeBuffer
