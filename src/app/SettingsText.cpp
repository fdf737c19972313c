#include "app/SettingsText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Paths of the recent list are the longest values we write.
constexpr size_t MAX_LINE = 8192;

bool IsUtf8Text(const std::string& line)
{
    size_t i = 0;
    while (i < line.size())
    {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        int following = 0;
        if (c < 0x20 && c != '\t')
            return false;
        if (c >= 0x80)
        {
            if (c >= 0xC2 && c <= 0xDF)
                following = 1;
            else if (c >= 0xE0 && c <= 0xEF)
                following = 2;
            else if (c >= 0xF0 && c <= 0xF4)
                following = 3;
            else
                return false;
        }
        for (int k = 1; k <= following; ++k)
        {
            if (i + k >= line.size() || (static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += 1 + following;
    }
    return true;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsPlainName(const std::string& key)
{
    return !key.empty() && key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") ==
                               std::string::npos;
}

/// A value the parser reads without a warning: every backslash escapes a
/// character, and a value that opens with a quote closes it at its end only.
bool IsCleanValue(const std::string& value)
{
    const bool quoted = !value.empty() && value[0] == '"';
    for (size_t i = quoted ? 1 : 0; i < value.size(); ++i)
    {
        if (value[i] == '\\' && ++i == value.size())
            return false;
        if (quoted && value[i] == '"' && value[i - 1] != '\\' && i + 1 != value.size())
            return false;
    }
    return !quoted || (value.size() >= 2 && value.back() == '"' && value[value.size() - 2] != '\\');
}

/// The key of a usable "key=value" line, "" for a blank or comment line;
/// false for a line to drop.
bool Usable(const std::string& line, std::string& key)
{
    key.clear();
    if (line.size() > MAX_LINE || !IsUtf8Text(line))
        return false;
    const std::string trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';')
        return true;
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return false;
    key = Trimmed(trimmed.substr(0, equals));
    return IsPlainName(key) && IsCleanValue(Trimmed(trimmed.substr(equals + 1)));
}

bool IsGroupHeader(const std::string& line)
{
    const std::string trimmed = Trimmed(line);
    return !trimmed.empty() && trimmed[0] == '[';
}

} // namespace

std::string SaneSettingsText(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::vector<std::string> keys(lines.size());
    std::vector<bool> keep(lines.size());
    for (size_t i = 0; i < lines.size() && !IsGroupHeader(lines[i]); ++i)
        keep[i] = Usable(lines[i], keys[i]);
    // Walked from the end, so that of a key given twice the last one is seen first.
    std::set<std::string> seen;
    for (size_t i = lines.size(); i-- > 0;)
    {
        if (keep[i] && !keys[i].empty() && !seen.insert(keys[i]).second)
            keep[i] = false;
    }
    std::string sane;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (keep[i])
            sane += lines[i] + "\n";
    }
    return sane;
}

void RepairSettingsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string sane = SaneSettingsText(text);
    if (sane == text)
        return;
    const std::string temporary = path + ".repair";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << sane) || !out.flush())
        {
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        std::remove(temporary.c_str());
}
