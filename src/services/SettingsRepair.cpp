#include "services/SettingsRepair.h"

#include "services/AtomicFile.h"
#include "services/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

/// A path the program could store stays far below this: of a file too large
/// to be read whole, a longer line is not a setting.
const std::size_t MAX_SETTING_LINE = 16384;

bool IsKeyCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsKey(std::string_view key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(), IsKeyCharacter);
}

bool IsNumber(std::string_view value)
{
    const std::string_view digits = value.substr(value.substr(0, 1) == "-" ? 1 : 0);
    return !digits.empty() && digits.size() <= 9 && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

/// The code point of the UTF-8 sequence at text[at] and its length; length 0
/// where no well-formed sequence begins.
std::pair<char32_t, std::size_t> CodePointAt(std::string_view text, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size())
        return {0, 0};
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
    {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        value = value << 6 | (next & 0x3F);
    }
    static const char32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < LEAST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {0, 0};
    return {value, length};
}

/// Whether the store decodes the line as it stands: UTF-8 (else it takes the
/// whole file for Latin-1) without control characters, which could end a line.
bool IsPlainText(std::string_view line)
{
    for (std::size_t at = 0; at < line.size();)
    {
        const auto [c, length] = CodePointAt(line, at);
        if (length == 0 || c < 0x20 || (c >= 0x7F && c < 0xA0))
            return false;
        at += length;
    }
    return true;
}

/// The store skips spaces before a value, in the user's locale more than ASCII's.
bool IsSpace(char32_t c)
{
    return c == ' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

/// Whether the store reads the value as written, without a word: escapes it
/// knows, quotes that pair, no space it would skip.
bool IsSoundValue(std::string_view value)
{
    if (value.empty())
        return true;
    const bool quoted = value[0] == '"';
    if (quoted && (value.size() < 2 || value.back() != '"'))
        return false;
    if (!quoted && IsSpace(CodePointAt(value, 0).first))
        return false;
    const std::size_t end = quoted ? value.size() - 1 : value.size();
    for (std::size_t i = quoted ? 1 : 0; i < end; ++i)
    {
        if (value[i] == '\\')
        {
            if (++i == end || std::string_view("nrt\\\"").find(value[i]) == std::string_view::npos)
                return false;
        }
        else if (quoted && value[i] == '"')
        {
            return false;
        }
    }
    return true;
}

enum class KnownKey
{
    NONE,
    NUMBER,
    TEXT
};

KnownKey KindOf(std::string_view key)
{
    if (key == "psz" || key == "showgrid" || key == "RecentCount")
        return KnownKey::NUMBER;
    const std::string_view prefix = "RecentFile_";
    const std::string_view index = key.substr(std::min(prefix.size(), key.size()));
    const bool recent = key.substr(0, prefix.size()) == prefix && IsNumber(index) && index[0] != '-' &&
                        index.size() <= 2 && (index.size() == 1 || index[0] != '0');
    return recent ? KnownKey::TEXT : KnownKey::NONE;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

/// Reads a settings text line by line, once: whether every line is sound, and
/// the last sound line of each of the program's own keys at the root.
class SettingsScan
{
public:
    /// A scan that is told the text is damaged looks only for the program's keys.
    explicit SettingsScan(bool damaged) : m_sound(!damaged) {}

    void Take(std::string_view line)
    {
        ++m_lines;
        if (!line.empty() && line.back() == '\r')
        {
            m_sound = false;
            line.remove_suffix(1);
        }
        if (line.empty() || line[0] == '#' || line[0] == ';')
            m_sound = m_sound && IsPlainText(line);
        else if (line[0] == '[')
            TakeGroup(line);
        else
            TakeEntry(line);
    }

    bool Sound() const { return m_sound; }

    std::string KnownLines() const
    {
        std::vector<std::pair<std::size_t, const std::string*>> lines;
        for (const auto& known : m_known)
            lines.emplace_back(known.second.first, &known.second.second);
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const auto& line : lines)
            text += *line.second + "\n";
        return text;
    }

private:
    void TakeGroup(std::string_view line)
    {
        m_atRoot = false;
        if (!m_sound)
            return;
        // The store asserts on a group given a second header.
        m_group = Lower(line.substr(1, line.size() - 2));
        m_sound = line.size() >= 3 && line.back() == ']' && IsKey(m_group) && m_keys.insert("[" + m_group).second;
    }

    void TakeEntry(std::string_view line)
    {
        const std::size_t equals = line.find('=');
        const std::string_view key = line.substr(0, equals);
        const KnownKey kind = m_atRoot && equals != std::string_view::npos ? KindOf(key) : KnownKey::NONE;
        if (!m_sound && kind == KnownKey::NONE)
            return;
        const std::string_view value = line.substr(std::min(equals + 1, line.size()));
        const bool sound = equals != std::string_view::npos && IsKey(key) && IsPlainText(line) && IsSoundValue(value);
        if (m_sound)
            m_sound = sound && m_keys.insert(m_group + "/" + Lower(key)).second;
        if (sound && (kind == KnownKey::TEXT || IsNumber(value)) && kind != KnownKey::NONE)
            m_known[std::string(key)] = {m_lines, std::string(line)};
    }

    bool m_sound;
    bool m_atRoot = true;
    std::string m_group;
    std::size_t m_lines = 0;
    /// Every group and key given, in lower case as the store compares them.
    std::unordered_set<std::string> m_keys;
    /// Of each of the program's keys, the number and text of its last sound line.
    std::map<std::string, std::pair<std::size_t, std::string>> m_known;
};

void ScanText(std::string_view text, SettingsScan& scan)
{
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        scan.Take(text.substr(start, end - start));
        start = end + 1;
    }
}

/// Hands the scan the lines of an open file too large to be read whole, up
/// to MAX_SETTINGS_READ bytes; a line longer than a setting can be is skipped.
void ScanFile(int descriptor, SettingsScan& scan)
{
    std::string piece;
    std::string line;
    bool overlong = false;
    for (std::size_t total = 0; total < MAX_SETTINGS_READ; total += piece.size())
    {
        if (!ReadUpTo(descriptor, std::size_t(1) << 16, &piece))
            return;
        if (piece.empty())
        {
            if (!overlong)
                scan.Take(line);
            return;
        }
        for (const char *at = piece.data(), *end = at + piece.size(); at < end;)
        {
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* stop = newline ? newline : end;
            overlong = overlong || line.size() + static_cast<std::size_t>(stop - at) > MAX_SETTING_LINE;
            if (!overlong)
                line.append(at, stop);
            if (newline)
            {
                if (!overlong)
                    scan.Take(line);
                line.clear();
                overlong = false;
            }
            at = newline ? newline + 1 : end;
        }
    }
}

/// Moves a damaged file aside, whole, and writes the sane text in its place;
/// false when it cannot be moved, and must then be left as it is.
bool SetAside(const std::string& path, const std::string& sane)
{
    std::string target;
    if (!AtomicFile::WriteTarget(path, &target) || std::rename(target.c_str(), (target + ".damaged").c_str()) != 0)
        return false;
    // A failed write is tried again, and told, when the settings are stored at exit.
    AtomicFile::Replace(target, sane);
    return true;
}

} // namespace

std::string SaneSettingsText(const std::string& text)
{
    SettingsScan scan(text.size() > MAX_SETTINGS_BYTES);
    ScanText(text, scan);
    return scan.Sound() ? text : scan.KnownLines();
}

SettingsFile ReadSettingsFile(const std::string& path)
{
    struct stat info;
    const int descriptor = OpenRegularFile(path, &info);
    if (descriptor < 0)
    {
        std::string target;
        return {std::string(), errno == ENOENT && AtomicFile::WriteTarget(path, &target)};
    }
    const bool small = static_cast<std::size_t>(info.st_size) <= MAX_SETTINGS_BYTES;
    std::string text;
    SettingsFile file;
    if (small && ReadUpTo(descriptor, MAX_SETTINGS_BYTES, &text))
    {
        file.text = SaneSettingsText(text);
    }
    else if (!small)
    {
        SettingsScan scan(true);
        ScanFile(descriptor, scan);
        file.text = scan.KnownLines();
    }
    else
    {
        file.writable = false;
    }
    close(descriptor);
    file.writable = file.writable && ((small && file.text == text) || SetAside(path, file.text));
    return file;
}
