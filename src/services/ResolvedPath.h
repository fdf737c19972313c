#pragma once

#include <string>

/// The file the path names, after following any symbolic links; empty when
/// the path names no file.
std::string ResolvedPath(const std::string& path);
