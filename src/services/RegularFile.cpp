/*
 * Opens and reads regular files through descriptors, taking no more than a given number of bytes.
 * ReadSmallFile chains the other two: the size found at opening decides whether anything is read.
 */
#include "services/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, struct stat* info)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 || (fstat(descriptor, info) == 0 && S_ISREG(info->st_mode)))
        return descriptor;
    close(descriptor);
    // Set after close, which may change errno, so that a folder or device is not taken for a
    // missing file.
    errno = EINVAL;
    return -1;
}

bool ReadUpTo(int descriptor, std::size_t limit, std::string* text)
{
    // Read a piece at a time, so that a small file costs no buffer of the limit's size.
    char piece[1 << 16];
    text->clear();
    while (text->size() < limit)
    {
        // Asks only for what is left: with a limit of 70000 and 65536 bytes held, at most 4464.
        const ssize_t got = read(descriptor, piece, std::min(sizeof piece, limit - text->size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        text->append(piece, static_cast<std::size_t>(got));
    }
    return true;
}

bool ReadSmallFile(const std::string& path, std::size_t limit, std::string* text)
{
    struct stat info;
    const int descriptor = OpenRegularFile(path, &info);
    if (descriptor < 0)
        return false;
    const bool read = static_cast<std::size_t>(info.st_size) <= limit && ReadUpTo(descriptor, limit, text);
    close(descriptor);
    return read;
}
