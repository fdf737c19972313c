#include "services/SettingsRepair.h"

#include "services/AtomicFile.h"
#include "services/ResolvedPath.h"
#include "services/StoreText.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

/// A path the program could store stays far below this; a longer line is not a setting.
const std::size_t MAX_SETTING_LINE = 8192;

/// Where the key of a damaged line ends is tried at this many "=" signs at
/// most: the program's keys have none, and each try is a reading.
const int MAX_KEY_ENDS = 16;

int s_complaints = 0;

/// Counts what would reach the user as a message box.
class ComplaintCounter : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Message)
            ++s_complaints;
    }
};

void CountAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    ++s_complaints;
}

/// What the store makes of a text.
struct Reading
{
    bool clean = false;
    /// The first key at the root other than the probe, and the value read for it.
    wxString firstKey;
    wxString value;
    /// The group the probe was read into, when there is one.
    wxString probeGroup;
    /// Every key of every group with its value: what the text holds.
    wxString held;
    /// The value read for each group and key, both in lower case as the store compares them.
    std::map<std::pair<wxString, wxString>, wxString> values;
    /// What the store writes of the text.
    std::string written;
    /// Whether that is the text itself, which then reads the same again.
    bool writtenAsRead = false;
};

// A text the store fails to write whole reads differently from what it holds,
// so the repair takes it as unsound without a word of its own.
std::string Written(wxFileConfig& store)
{
    std::string text;
    StoreText(store, &text);
    return text;
}

/// Lists the keys below the store's current path into reading; probe is a key
/// the text was given to look for.
void ListKeys(wxFileConfig& store, const wxString& probe, Reading& reading)
{
    const wxString path = store.GetPath();
    wxString name;
    long index = 0;
    for (bool more = store.GetFirstEntry(name, index); more; more = store.GetNextEntry(name, index))
    {
        // A name with "/" in it cannot be asked for: the store takes it for a path.
        const wxString value = name.Contains("/") ? wxString() : store.Read(name, wxString());
        reading.held << path << '/' << name << '=' << value << '\n';
        reading.values[{path.Lower(), name.Lower()}] = value;
        if (!probe.empty() && name == probe)
            reading.probeGroup = path;
        else if (path.empty() && reading.firstKey.empty())
            reading.firstKey = name, reading.value = value;
    }
    std::vector<wxString> groups;
    for (bool more = store.GetFirstGroup(name, index); more; more = store.GetNextGroup(name, index))
        groups.push_back(name);
    for (const wxString& group : groups)
    {
        store.SetPath(group);
        ListKeys(store, probe, reading);
        store.SetPath("..");
    }
}

/// Reads texts as the program's store will read the settings file, and counts the work.
class StoreJudge
{
public:
    explicit StoreJudge(SettingsRepairWork& work) : m_work(work) {}
    ~StoreJudge()
    {
        if (!m_scratch.empty())
            wxRemoveFile(m_scratch);
    }

    Reading Read(const std::string& text, const std::string& probe = std::string())
    {
        ++m_work.readings;
        m_work.bytes += text.size();
        s_complaints = 0;
        wxLog* previousLog = wxLog::SetActiveTarget(new ComplaintCounter);
        const wxAssertHandler_t previousHandler = wxSetAssertHandler(CountAssertion);
        Reading reading;
        {
            std::unique_ptr<wxFileConfig> store = Open(text);
            reading.clean = s_complaints == 0;
            reading.written = Written(*store);
            reading.writtenAsRead = reading.written == text;
            ListKeys(*store, probe, reading);
        }
        wxSetAssertHandler(previousHandler);
        delete wxLog::SetActiveTarget(previousLog);
        return reading;
    }

    /// Whether the store reads the text without a word, and reads what it
    /// writes of it without a word and the same.
    bool Sound(const Reading& reading)
    {
        if (!reading.clean || reading.writtenAsRead)
            return reading.clean;
        const Reading again = Read(reading.written);
        return again.clean && again.held == reading.held;
    }

private:
    // The store reads a file and a stream alike but for a NUL byte, which ends
    // a line of a file and the whole of a stream; only such texts need the
    // slower file.
    std::unique_ptr<wxFileConfig> Open(const std::string& text)
    {
        if (text.find('\0') == std::string::npos)
        {
            wxMemoryInputStream in(text.data(), text.size());
            return std::make_unique<wxFileConfig>(in);
        }
        if (m_scratch.empty())
            m_scratch = wxFileName::CreateTempFileName("pixwell-settings");
        wxFFile(m_scratch, "wb").Write(text.data(), text.size());
        return std::make_unique<wxFileConfig>("", "", m_scratch, "", wxCONFIG_USE_LOCAL_FILE);
    }

    SettingsRepairWork& m_work;
    wxString m_scratch;
};

/// One line of the text, with its end, and what the store reads of it on its own.
struct Line
{
    std::string text;
    /// The key the line gives, and its value; an empty key for none.
    wxString key;
    wxString value;
    bool header = false;
    /// The group a header opens, "" for the root.
    wxString group;
    bool dropped = false;
};

bool HasEnd(const std::string& line)
{
    return !line.empty() && (line.back() == '\n' || line.back() == '\r');
}

std::string WithEnd(const std::string& line)
{
    return HasEnd(line) ? line : line + "\n";
}

/// Lines with their ends, split where the store splits them: "\r\n", "\n" or "\r".
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            end += 2;
        else
            ++end;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

/// A key that the line cannot give, to be put after it: where the store reads
/// the probe tells whether the line opens a group, and whether the line's end
/// survives the store's writing. The store takes a backslash in a name as an
/// escape and compares names without case; digits have no case.
std::string ProbeFor(const std::string& line)
{
    std::string unescaped = line;
    unescaped.erase(std::remove(unescaped.begin(), unescaped.end(), '\\'), unescaped.end());
    for (unsigned n = 0;; ++n)
    {
        const std::string probe = "_" + std::to_string(5147 + n) + "_";
        if (unescaped.find(probe) == std::string::npos)
            return probe;
    }
}

/// The line, with a probe after it.
Reading ReadLine(StoreJudge& judge, const std::string& line)
{
    const std::string probe = ProbeFor(line);
    return judge.Read(WithEnd(line) + probe + "=\n", probe);
}

/// The group a line opens, when it is a group header. A line that leaves the
/// probe at the root is a header of the root only when it also leaves the
/// root after another group.
bool OpensGroup(StoreJudge& judge, const std::string& line, const Reading& reading, wxString& group)
{
    group = reading.probeGroup;
    if (line.find('[') == std::string::npos || !reading.firstKey.empty())
        return false;
    if (!group.empty())
        return true;
    const std::string probe = ProbeFor(line);
    return judge.Read("[" + probe + "]\n" + WithEnd(line) + probe + "=\n", probe).probeGroup.empty();
}

/// A value as the store itself writes it, quoted and escaped where it must be.
std::string StoreValue(const wxString& value)
{
    wxMemoryInputStream nothing("", 0);
    wxFileConfig store(nothing);
    store.Write("v", value);
    const std::string text = Written(store);
    return text.substr(2, text.find_first_of("\r\n") - 2);
}

/// A group's header as the store itself writes it; the root's is "[]". The
/// store writes a header for each group on the way to it, its own last.
std::string StoreHeader(const wxString& group)
{
    if (group.empty())
        return "[]";
    wxMemoryInputStream nothing("", 0);
    wxFileConfig store(nothing);
    store.SetPath(group);
    store.Write("v", wxString());
    const std::vector<std::string> lines = SplitLines(Written(store));
    const std::string& header = lines[lines.size() - 2];
    return header.substr(0, header.find_first_of("\r\n"));
}

/// A line the store cannot take as it stands, said so that it can: a key with
/// its value as the store writes that value, or a group's header as the store
/// writes it; either only when it then reads the same. Empty otherwise.
std::string Mended(StoreJudge& judge, const std::string& line, const Reading& reading)
{
    const size_t end = line.find_first_of("\r\n");
    const std::string ending = end == std::string::npos ? "" : line.substr(end);
    if (!reading.firstKey.empty())
    {
        const std::string value = StoreValue(reading.value);
        // The key ends at one of the line's "=" signs; the store tells which.
        int tries = 0;
        for (size_t equals = line.find('='); equals < end && tries++ < MAX_KEY_ENDS;
             equals = line.find('=', equals + 1))
        {
            const std::string said = line.substr(0, equals + 1) + value + ending;
            const Reading again = ReadLine(judge, said);
            if (judge.Sound(again) && again.firstKey == reading.firstKey && again.value == reading.value)
                return said;
        }
        return std::string();
    }
    wxString group;
    if (!OpensGroup(judge, line, reading, group))
        return std::string();
    const std::string said = StoreHeader(group) + ending;
    const Reading again = ReadLine(judge, said);
    wxString saidGroup;
    return judge.Sound(again) && OpensGroup(judge, said, again, saidGroup) && saidGroup == group ? said
                                                                                                  : std::string();
}

/// The line as it can stay: itself, said again, or empty for gone; with what
/// the store reads of it.
Line SoundLine(StoreJudge& judge, const std::string& given)
{
    Line line;
    line.text = given;
    Reading reading = ReadLine(judge, given);
    if (!judge.Sound(reading))
    {
        line.text = Mended(judge, given, reading);
        if (line.text.empty())
            return line;
        reading = ReadLine(judge, line.text);
    }
    line.key = reading.firstKey;
    line.value = reading.value;
    line.header = OpensGroup(judge, line.text, reading, line.group);
    return line;
}

/// Each line as it can stay: itself, said again, or gone; with what the store
/// reads of it. A damaged file tends to repeat its lines, and each is judged once.
std::vector<Line> SoundLines(StoreJudge& judge, const std::string& text)
{
    std::vector<Line> lines;
    std::map<std::string, Line> judged;
    for (const std::string& given : SplitLines(text))
    {
        auto known = judged.find(given);
        if (known == judged.end())
            known = judged.emplace(given, SoundLine(judge, given)).first;
        if (!known->second.text.empty())
            lines.push_back(known->second);
    }
    return lines;
}

/// The lines from a group header up to the next; the first section has none.
struct Section
{
    /// In lower case, as the store compares groups; "" for the root.
    wxString group;
    std::vector<Line*> lines;
};

/// The lines by section. A group given a second header (which makes the
/// store assert) keeps its first: the later header goes, and the lines after
/// it join the group's first section.
std::vector<Section> OneHeaderPerGroup(std::vector<Line>& lines)
{
    std::vector<Section> sections(1);
    std::map<wxString, size_t> opened;
    size_t current = 0;
    for (Line& line : lines)
    {
        const wxString group = line.group.Lower();
        if (line.header && !group.empty() && opened.count(group) != 0)
        {
            line.dropped = true;
            current = opened[group];
            continue;
        }
        if (line.header)
        {
            sections.push_back({group, {}});
            current = sections.size() - 1;
            if (!group.empty())
                opened[group] = current;
        }
        sections[current].lines.push_back(&line);
    }
    return sections;
}

/// Of the lines that give one key of one group, keeps the last that gives the
/// value the store read from the whole stored text, and drops the others. Of
/// two entries of one name (a "!" line makes a second one) the store reads
/// either, by where the group's other keys put them, so only one may stay. A
/// key the stored text did not give (a line said again) keeps the value the
/// store reads of its lines together, and all of them when they read cleanly.
void KeepOneOfEachKey(StoreJudge& judge, const std::vector<Section>& sections, const Reading& stored)
{
    std::map<std::pair<wxString, wxString>, std::vector<Line*>> keys;
    for (const Section& section : sections)
    {
        for (Line* line : section.lines)
        {
            if (!line->header && !line->key.empty())
                keys[{section.group, line->key.Lower()}].push_back(line);
        }
    }
    for (const auto& key : keys)
    {
        const std::vector<Line*>& given = key.second;
        if (given.size() < 2)
            continue;
        const auto read = stored.values.find(key.first);
        wxString value = read == stored.values.end() ? wxString() : read->second;
        if (read == stored.values.end())
        {
            std::string together;
            for (const Line* line : given)
                together += WithEnd(line->text);
            const Reading reading = judge.Read(together);
            if (reading.clean)
                continue;
            value = reading.value;
        }
        for (auto kept = given.rbegin(); kept != given.rend(); ++kept)
        {
            if ((*kept)->value != value)
                continue;
            for (Line* line : given)
                line->dropped = line != *kept;
            break;
        }
    }
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += i + 1 < lines.size() ? WithEnd(lines[i]) : lines[i];
    return text;
}

bool SoundPrefix(StoreJudge& judge, const std::vector<std::string>& lines, size_t count)
{
    return judge.Sound(judge.Read(Joined(std::vector<std::string>(lines.begin(), lines.begin() + count))));
}

/// The first line whose prefix is not sound, given that the first `sound`
/// lines are and all of them are not.
size_t FirstUnsound(StoreJudge& judge, const std::vector<std::string>& lines, size_t sound)
{
    size_t unsound = lines.size();
    while (unsound - sound > 1)
    {
        const size_t middle = sound + (unsound - sound) / 2;
        (SoundPrefix(judge, lines, middle) ? sound : unsound) = middle;
    }
    return unsound - 1;
}

/// A text that is not UTF-8 is read by the store in another encoding (Latin-1,
/// or UTF-16 after its mark) and written back as UTF-8; taken here as it will
/// be written, each line reads alike whatever else is dropped or said again.
std::string AsTheStoreWritesIt(const std::string& text)
{
    if (!wxString::FromUTF8(text.data(), text.size()).empty())
        return text;
    return wxString(text.data(), wxConvAuto(), text.size()).utf8_string();
}

/// The lines of the text that can stay: each sound on its own (itself or said
/// again), one header for each group, and one line for each key, the one that
/// gives the value the store read for it from the stored text. A key that
/// reading does not give (an empty one gives none) is decided by its own lines
/// read together.
std::vector<std::string> KeptLines(StoreJudge& judge, const std::string& text, const Reading& stored)
{
    std::vector<Line> lines = SoundLines(judge, AsTheStoreWritesIt(text));
    const std::vector<Section> sections = OneHeaderPerGroup(lines);
    KeepOneOfEachKey(judge, sections, stored);
    std::vector<std::string> kept;
    for (const Section& section : sections)
    {
        for (const Line* line : section.lines)
        {
            if (!line->dropped)
                kept.push_back(line->text);
        }
    }
    return kept;
}

/// The lines before any group header, of a length a setting can have.
std::string ShortRootLines(const std::string& text)
{
    std::string root;
    for (const std::string& line : SplitLines(text))
    {
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '[')
            break;
        if (line.size() <= MAX_SETTING_LINE)
            root += line;
    }
    return root;
}

/// The text with one line for each key, the one that gives the value the
/// store reads. Each key is read from its own lines alone: the store takes
/// time that grows faster than the number of keys to read them all at once.
std::string OneLineForEachKey(const std::string& text)
{
    SettingsRepairWork unused;
    StoreJudge judge(unused);
    return Joined(KeptLines(judge, text, Reading()));
}

/// What the start keeps of a file too large to be settings: its short lines
/// before any group, one for each key, unless even so they are more than a
/// settings file can be. A damaged file tends to repeat its lines, so the
/// size is judged once each key is given once.
std::string KeptOfOversized(const std::string& text)
{
    const std::string kept = OneLineForEachKey(ShortRootLines(text));
    return kept.size() <= MAX_SETTINGS_BYTES ? kept : std::string();
}

/// Renames the file a path names (through a link) to a free name with
/// ".damaged" added, so that nothing of it is lost, and returns the file's
/// own path; empty when it cannot.
std::string KeepAside(const std::string& path)
{
    const std::string file = ResolvedPath(path);
    if (file.empty())
        return std::string();
    for (int n = 1; n <= 100; ++n)
    {
        const std::string aside = file + ".damaged" + (n > 1 ? "." + std::to_string(n) : "");
        if (!wxFileExists(aside))
            return std::rename(file.c_str(), aside.c_str()) == 0 ? file : std::string();
    }
    return std::string();
}

} // namespace

std::string SaneSettingsText(const std::string& text, SettingsRepairWork* work)
{
    SettingsRepairWork unused;
    StoreJudge judge(work ? *work : unused);
    const Reading stored = judge.Read(text);
    if (judge.Sound(stored))
        return text;
    // Lines that are not sound on their own are mended or go first, a reading
    // or two each; then each group and each key given more than once is
    // decided in one reading.
    std::vector<std::string> kept = KeptLines(judge, text, stored);
    // Whatever clash is left, which the steps above do not foresee, goes a line at a time.
    for (size_t sound = 0; !SoundPrefix(judge, kept, kept.size());)
    {
        sound = FirstUnsound(judge, kept, sound);
        kept.erase(kept.begin() + static_cast<long>(sound));
    }
    return Joined(kept);
}

void RepairSettingsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (text.size() > MAX_SETTINGS_BYTES)
    {
        const std::string file = KeepAside(path);
        if (!file.empty())
            AtomicFile::Replace(file, SaneSettingsText(KeptOfOversized(text)));
        return;
    }
    const std::string sane = SaneSettingsText(text);
    if (sane != text)
        AtomicFile::Replace(path, sane);
}
