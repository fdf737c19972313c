#pragma once

#include <string>
#include <vector>

/// The lines that one text lost and the other gained, as a line diff finds
/// them (the longest run of lines the two share stays). Lines keep any "\r".
struct LineDiff
{
    std::vector<std::string> removed;
    std::vector<std::string> added;
};

LineDiff DiffLines(const std::string& before, const std::string& after);
