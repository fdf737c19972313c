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
/// resolves to is replaced and the link stays. An existing target keeps its
/// permissions; one the user may not write to is refused and left untouched.
/// On any failure, a write past the file-size limit (ulimit -f) included, the
/// new file is removed and false returned.
bool Replace(const std::string& path, const std::function<bool(int descriptor)>& write);
/// Writes all of data to the descriptor; false on a failed write.
bool WriteAll(int descriptor, const void* data, std::size_t size);

/// The same with the whole contents at hand.
bool Replace(const std::string& path, const std::string& contents);

/// The rename that puts the new file in place; tests put a failing one in.
using RenameFunction = int (*)(const char* from, const char* to);
void SetRenameFunction(RenameFunction rename);

} // namespace AtomicFile
