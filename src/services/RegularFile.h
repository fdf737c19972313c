#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>

/// Opens path, through symbolic links, for reading when it names a regular
/// file, never waiting on a FIFO; -1 otherwise, with errno ENOENT only when
/// it names no file.
int OpenRegularFile(const std::string& path, struct stat* info);

/// Puts what the open file holds into text, up to limit bytes.
bool ReadUpTo(int descriptor, std::size_t limit, std::string* text);

/// Puts the regular file at path into text when it holds at most limit
/// bytes; false for a missing, unreadable, larger or other kind of file.
bool ReadSmallFile(const std::string& path, std::size_t limit, std::string* text);
