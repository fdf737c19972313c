#include "services/AtomicFile.h"

#include "services/ResolvedPath.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

AtomicFile::RenameFunction s_rename = std::rename;

/// The file the path names, after following any symbolic links; the path itself
/// when it names no file yet.
std::string ResolvedTarget(const std::string& path)
{
    const std::string resolved = ResolvedPath(path);
    return resolved.empty() ? path : resolved;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

/// Gives the new file its permissions, writes it through write and flushes it.
/// A write past the file-size limit (ulimit -f) would end the process with
/// SIGXFSZ and leave the new file behind: while this writes the signal is
/// ignored, so that such a write fails (EFBIG) like one to a full disk.
bool WriteNewFile(int descriptor, mode_t mode, const std::function<bool(int descriptor)>& write)
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before;
    sigaction(SIGXFSZ, &ignore, &before);
    const bool complete = fchmod(descriptor, mode) == 0 && write(descriptor) && fsync(descriptor) == 0;
    sigaction(SIGXFSZ, &before, nullptr);
    return complete;
}

bool FlushFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return false;
    const bool flushed = fsync(descriptor) == 0;
    close(descriptor);
    return flushed;
}

} // namespace

namespace AtomicFile
{

bool Replace(const std::string& path, const std::function<bool(int descriptor)>& write)
{
    const std::string target = ResolvedTarget(path);
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return false;
    const std::string folder = FolderOf(target);
    const std::string pattern = folder + "/.pixwell-XXXXXX";
    std::vector<char> temporary(pattern.c_str(), pattern.c_str() + pattern.size() + 1);
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    const bool complete = WriteNewFile(descriptor, NewFileMode(exists ? &existing : nullptr), write);
    const bool closed = close(descriptor) == 0;
    if (!complete || !closed || s_rename(temporary.data(), target.c_str()) != 0)
    {
        unlink(temporary.data());
        return false;
    }
    // The file itself is complete and renamed; a folder that cannot be flushed
    // (some file systems refuse) only delays when the new name is durable.
    FlushFolder(folder);
    return true;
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
    s_rename = rename ? rename : std::rename;
}

} // namespace AtomicFile
