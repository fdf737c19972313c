#pragma once

#include <cstddef>
#include <functional>
#include <string>

/// Replacing a file so that its name always holds either the complete old
/// file or the complete new one, whatever fails or whenever the machine stops.
namespace AtomicFile
{

/// Writes a new file through write (given an open descriptor; false for a
/// failed write) in the target's folder, flushes it to disk, renames it over
/// the target and flushes the folder. Through a symbolic link the file it
/// resolves to is replaced, or made when the link names a missing file in a
/// folder that exists, and the link stays. An existing target keeps its
/// permissions; one the user may not write to is refused and left untouched.
/// On any failure, a write past the file-size limit (ulimit -f) or an
/// exception from write included, the new file is removed and false returned.
bool Replace(const std::string& path, const std::function<bool(int descriptor)>& write);
/// The file a write to path goes to: path itself, or the end of its chain of
/// symbolic links. False for a loop of links, or a file named in a folder
/// that does not exist.
bool WriteTarget(const std::string& path, std::string* target);
/// Writes all of data to the descriptor; false on a failed write.
bool WriteAll(int descriptor, const void* data, std::size_t size);

/// The same with the whole contents at hand.
bool Replace(const std::string& path, const std::string& contents);

/// The rename that puts the new file in place (renameat, both names in the
/// target's folder); tests put a failing one in.
using RenameFunction = int (*)(int fromFolder, const char* from, int toFolder, const char* to);
void SetRenameFunction(RenameFunction rename);

} // namespace AtomicFile
