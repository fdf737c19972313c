#include "app/SettingsText.h"

#include "canvas/formats/AtomicFile.h"

#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/convauto.h>
#include <wx/mstream.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

namespace {

int s_complaints = 0;
/// The file each text is read from: the store reads a file its own way (a
/// NUL byte, say, ends its reading of a line), so it is given one.
wxString s_scratch;

/// Makes s_scratch for the length of a repair.
class ScratchFile
{
public:
    ScratchFile() { s_scratch = wxFileName::CreateTempFileName("pixwell-settings"); }
    ~ScratchFile() { wxRemoveFile(s_scratch); }
    bool Made() const { return !s_scratch.empty(); }
};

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

/// What the store makes of a text: whether it reads it without a complaint,
/// the first key it finds at the root, and the value it reads for the key
/// asked for, or else for that first key.
struct Reading
{
    bool clean;
    wxString firstKey;
    wxString value;
};

Reading ReadAsTheStore(const std::string& text, const wxString& key = wxString())
{
    s_complaints = 0;
    wxLog* previousLog = wxLog::SetActiveTarget(new ComplaintCounter);
    const wxAssertHandler_t previousHandler = wxSetAssertHandler(CountAssertion);
    Reading reading{false, wxString(), wxString()};
    {
        wxFFile(s_scratch, "wb").Write(text.data(), text.size());
        wxFileConfig store("", "", s_scratch, "", wxCONFIG_USE_LOCAL_FILE);
        long index = 0;
        store.GetFirstEntry(reading.firstKey, index);
        store.Read(key.empty() ? reading.firstKey : key, &reading.value);
    }
    wxSetAssertHandler(previousHandler);
    delete wxLog::SetActiveTarget(previousLog);
    reading.clean = s_complaints == 0;
    return reading;
}

/// A value as the store itself writes it, quoted and escaped where it must be.
std::string StoreValue(const wxString& value)
{
    wxMemoryInputStream nothing("", 0);
    wxFileConfig store(nothing);
    store.Write("v", value);
    wxMemoryOutputStream out;
    store.Save(out);
    std::string text(out.GetSize(), '\0');
    out.CopyTo(text.data(), text.size());
    return text.substr(2, text.find_first_of("\r\n") - 2);
}

/// A line the store complains about on its own, said so that it does not:
/// a key with its value as the store writes that value (when the line then
/// reads as the same key and value), a group header without what follows its
/// bracket. Empty when neither reads cleanly.
std::string Mended(const std::string& line)
{
    const size_t end = line.find_first_of("\r\n");
    const std::string ending = end == std::string::npos ? "" : line.substr(end);
    const Reading reading = ReadAsTheStore(line);
    if (!reading.firstKey.empty())
    {
        const std::string value = StoreValue(reading.value);
        // The key ends at one of the line's "=" signs; the store tells which.
        for (size_t equals = line.find('='); equals < end; equals = line.find('=', equals + 1))
        {
            const std::string said = line.substr(0, equals + 1) + value;
            const Reading again = ReadAsTheStore(said);
            if (again.clean && again.firstKey == reading.firstKey && again.value == reading.value)
                return said + ending;
        }
    }
    for (size_t bracket = line.find(']'); bracket < end; bracket = line.find(']', bracket + 1))
    {
        if (ReadAsTheStore(line.substr(0, bracket + 1)).clean)
            return line.substr(0, bracket + 1) + ending;
    }
    return std::string();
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

std::string Joined(const std::vector<std::string>& lines, size_t count)
{
    return std::accumulate(lines.begin(), lines.begin() + static_cast<long>(count), std::string());
}

bool CleanPrefix(const std::vector<std::string>& lines, size_t count)
{
    return ReadAsTheStore(Joined(lines, count)).clean;
}

/// The first line the store complains about, given that the first `clean`
/// lines read cleanly and all of them do not.
size_t FirstComplaint(const std::vector<std::string>& lines, size_t clean)
{
    size_t complains = lines.size();
    while (complains - clean > 1)
    {
        const size_t middle = clean + (complains - clean) / 2;
        (CleanPrefix(lines, middle) ? clean : complains) = middle;
    }
    return complains - 1;
}

std::vector<std::string> Without(const std::vector<std::string>& lines, const std::vector<size_t>& indices)
{
    std::vector<std::string> without;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (std::find(indices.begin(), indices.end(), i) == indices.end())
            without.push_back(lines[i]);
    }
    return without;
}

/// Drops lines so that the first `bad` + 1 lines, less those dropped, read
/// cleanly, and returns how many lines from the start are then known to read
/// cleanly. Of a key given more than once, what goes is what leaves the whole
/// text reading the key as the store read it, complaint and all: one earlier
/// line, nearest first (the last value counts); else every earlier line with
/// that key (a "!" line makes the key unchangeable); else the line at `bad`.
size_t DropClash(std::vector<std::string>& lines, size_t bad)
{
    const wxString key = ReadAsTheStore(lines[bad]).firstKey;
    std::vector<std::vector<size_t>> tries;
    std::vector<size_t> sameKey;
    for (size_t earlier = bad; !key.empty() && earlier-- > 0;)
    {
        if (ReadAsTheStore(lines[earlier]).firstKey.IsSameAs(key, false))
            sameKey.push_back(earlier);
    }
    for (size_t earlier : sameKey)
        tries.push_back({earlier});
    if (sameKey.size() > 1)
        tries.push_back(sameKey);
    const wxString value = ReadAsTheStore(Joined(lines, lines.size()), key).value;
    for (const std::vector<size_t>& dropped : tries)
    {
        std::vector<std::string> without = Without(lines, dropped);
        const size_t first = *std::min_element(dropped.begin(), dropped.end());
        if (CleanPrefix(without, bad + 1 - dropped.size()) &&
            ReadAsTheStore(Joined(without, without.size()), key).value == value)
        {
            lines.swap(without);
            return first;
        }
    }
    lines = Without(lines, {bad});
    return bad;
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

} // namespace

std::string SaneSettingsText(const std::string& text)
{
    const ScratchFile scratch;
    if (!scratch.Made() || ReadAsTheStore(text).clean)
        return text;
    // Lines the store complains about on their own are mended or go first, one
    // cheap reading each; then lines that only clash with others, such as a key
    // given twice.
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(AsTheStoreWritesIt(text)))
    {
        const std::string kept = ReadAsTheStore(line).clean ? line : Mended(line);
        if (!kept.empty())
            lines.push_back(kept);
    }
    for (size_t clean = 0; !CleanPrefix(lines, lines.size());)
        clean = DropClash(lines, FirstComplaint(lines, clean));
    return Joined(lines, lines.size());
}

void RepairSettingsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string sane = SaneSettingsText(text);
    if (sane != text)
        AtomicFile::Replace(path, sane);
}
