#pragma once

// Inputs go through a real file, as they do when the program opens one: a
// scratch file of the process's own in shared memory.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

/// A path of this process's own, with the role in its name and the extension that selects the reader.
inline std::string ScratchPath(const std::string& role, const std::string& extension)
{
    return "/dev/shm/pixwell-fuzz-" + role + std::to_string(getpid()) + extension;
}

/// Writes the input to the path; false when the file cannot be made.
inline bool WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}
