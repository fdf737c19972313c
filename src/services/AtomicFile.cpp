#include "services/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AtomicFile::RenameFunction s_rename = ::renameat;

/// Links followed before a path is taken for a loop, as the kernel does.
const int MAX_LINKS = 40;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

/// The permissions for the new file: the target's own, or what a plain
/// create would give it under the process's umask.
mode_t NewFileMode(const struct stat* existing)
{
    if (existing)
        return existing->st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

/// Creates a new file of a name no other file has in the folder; its name goes to name.
int CreateTemporary(int folder, std::string* name)
{
    static std::minstd_rand random(std::random_device{}() ^ static_cast<unsigned>(getpid()));
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, ".pixwell-%06x", static_cast<unsigned>(random() & 0xffffff));
        const int descriptor = openat(folder, candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0 || errno != EEXIST)
        {
            *name = candidate;
            return descriptor;
        }
    }
    return -1;
}

/// Gives the new file its permissions, writes it through write and flushes it.
/// A write past the file-size limit (ulimit -f) would end the process with
/// SIGXFSZ and leave the new file behind: while this writes the signal is
/// ignored, so that such a write fails (EFBIG) like one to a full disk. What
/// the writer throws (short of memory, say) is a failed write too.
bool WriteNewFile(int descriptor, mode_t mode, const std::function<bool(int descriptor)>& write)
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before;
    sigaction(SIGXFSZ, &ignore, &before);
    bool complete = false;
    try
    {
        complete = fchmod(descriptor, mode) == 0 && write(descriptor) && fsync(descriptor) == 0;
    }
    catch (...)
    {
        complete = false;
    }
    sigaction(SIGXFSZ, &before, nullptr);
    return complete;
}

/// Writes the new file in the open folder and renames it over name there. The
/// folder is held open, so that a folder renamed meanwhile keeps no new file.
bool ReplaceInFolder(int folder, const std::string& name, const struct stat* existing,
                     const std::function<bool(int descriptor)>& write)
{
    std::string temporary;
    const int descriptor = CreateTemporary(folder, &temporary);
    if (descriptor < 0)
        return false;
    const bool complete = WriteNewFile(descriptor, NewFileMode(existing), write);
    const bool closed = close(descriptor) == 0;
    if (!complete || !closed || s_rename(folder, temporary.c_str(), folder, name.c_str()) != 0)
    {
        unlinkat(folder, temporary.c_str(), 0);
        return false;
    }
    // The file itself is complete and renamed; a folder that cannot be flushed
    // (some file systems refuse) only delays when the new name is durable.
    fsync(folder);
    return true;
}

} // namespace

namespace AtomicFile
{

bool WriteTarget(const std::string& path, std::string* target)
{
    std::string current = path;
    for (int links = 0; links <= MAX_LINKS; ++links)
    {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0)
        {
            struct stat folder;
            *target = current;
            return errno == ENOENT && stat(FolderOf(current).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
        }
        if (!S_ISLNK(info.st_mode))
        {
            *target = current;
            return true;
        }
        std::string link(static_cast<size_t>(info.st_size) + 1, '\0');
        const ssize_t length = readlink(current.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size())
            return false;
        link.resize(static_cast<size_t>(length));
        current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
    }
    return false;
}

bool Replace(const std::string& path, const std::function<bool(int descriptor)>& write)
{
    std::string target;
    if (!WriteTarget(path, &target))
        return false;
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return false;
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool replaced = ReplaceInFolder(folder, NameOf(target), exists ? &existing : nullptr, write);
    close(folder);
    return replaced;
}

bool WriteAll(int descriptor, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    for (std::size_t done = 0; done < size;)
    {
        const ssize_t written = ::write(descriptor, bytes + done, size - done);
        if (written < 0 && errno != EINTR)
            return false;
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    return true;
}

bool Replace(const std::string& path, const std::string& contents)
{
    return Replace(path, [&contents](int descriptor) { return WriteAll(descriptor, contents.data(), contents.size()); });
}

void SetRenameFunction(RenameFunction rename)
{
    s_rename = rename ? rename : ::renameat;
}

} // namespace AtomicFile
