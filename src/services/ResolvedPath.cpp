/*
 * Resolves a path with realpath, copying the result before freeing the buffer realpath allocated.
 */
#include "services/ResolvedPath.h"

#include <cstdlib>

std::string ResolvedPath(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    const std::string resolved = real;
    std::free(real);
    return resolved;
}
