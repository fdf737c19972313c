#include "support/LineDiff.h"

#include <algorithm>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

// The common prefix and suffix are taken off first, so that the table of
// shared runs covers only the lines between the first and last change.
LineDiff DiffLines(const std::string& before, const std::string& after)
{
    const std::vector<std::string> a = Lines(before);
    const std::vector<std::string> b = Lines(after);
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const size_t n = a.size() - head - tail;
    const size_t m = b.size() - head - tail;
    // shared[i][j]: the longest run of lines shared by a's and b's middles from i and j on.
    std::vector<std::vector<int>> shared(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            shared[i][j] = a[head + i] == b[head + j] ? shared[i + 1][j + 1] + 1 : std::max(shared[i + 1][j], shared[i][j + 1]);
    LineDiff diff;
    size_t i = 0, j = 0;
    while (i < n || j < m)
    {
        if (i < n && j < m && a[head + i] == b[head + j])
        {
            ++i;
            ++j;
        }
        else if (j == m || (i < n && shared[i + 1][j] >= shared[i][j + 1]))
        {
            diff.removed.push_back(a[head + i++]);
        }
        else
        {
            diff.added.push_back(b[head + j++]);
        }
    }
    return diff;
}
