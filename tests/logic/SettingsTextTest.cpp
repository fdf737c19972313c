/*
 * Feeds damaged settings texts to SaneSettingsText and hands the result to wxFileConfig, the
 * parser that has to live with it. Each case checks the exact cleaned text, that parsing it raises
 * no complaint, and that psz still reads as expected. Log messages and assertions both add to the
 * one counter s_complaints, which Parse resets at its start, so parses must run one after another.
 */
#include "app/SettingsText.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sstream.h>

namespace {

int s_complaints = 0;

/// Counts what the store's parser logs or asserts.
class Complaints : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++s_complaints; }
};

void CountAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    ++s_complaints;
}

/// How many complaints the store's parser makes about the text, and what it reads for the key.
int Parse(const std::string& text, const char* key, wxString* value)
{
    wxInitializer toolkit;
    s_complaints = 0;
    wxLog* previous = wxLog::SetActiveTarget(new Complaints);
    wxAssertHandler_t previousHandler = wxSetAssertHandler(CountAssertion);
    {
        // FromUTF8 yields an empty string for bytes that are not valid UTF-8, so such a text would
        // lose its psz here.
        wxStringInputStream in(wxString::FromUTF8(text.data(), text.size()));
        wxFileConfig config(in);
        config.Read(key, value);
    }
    wxSetAssertHandler(previousHandler);
    // SetActiveTarget does not free the target it replaces: it hands back the Complaints object,
    // which is deleted here.
    delete wxLog::SetActiveTarget(previous);
    return s_complaints;
}

} // namespace

TEST(SettingsTextTest, TheParserTakesTheSaneTextWithoutAComplaint)
{
    const struct
    {
        std::string stored;
        std::string sane;
        const char* psz;
    } cases[] = {
        {"psz=12\nshowgrid=0\n", "psz=12\nshowgrid=0\n", "12"},
        {"=\n = 3\npsz=12\n", "psz=12\n", "12"},
        {"# note\n\npsz 5\npsz=12\n", "# note\n\npsz=12\n", "12"},
        {"psz=4\r\npsz=12\r\n", "psz=12\n", "12"},
        {"psz=12\n[grp\nk=1\n", "psz=12\n", "12"},
        {"psz=12\n[a]\n[a]\nk=1\n", "psz=12\n", "12"},
        {"psz=12\n[..]\n[a\\]\n[a]b\n", "psz=12\n", "12"},
        {"!psz=3\nk/x=1\nk\\x=1\npsz=12\n", "psz=12\n", "12"},
        {"a=x\\\nb=\"x\"y\nc=\"x\nd=\"x\"\"\npsz=12\n", "psz=12\n", "12"},
        {"RecentFile_0=\" /a \\\"b\\\" \\\\c \"\npsz=12\n", "RecentFile_0=\" /a \\\"b\\\" \\\\c \"\npsz=12\n", "12"},
        {std::string("\x01\xff\xfe") + '\0' + "junk\x80\npsz=12\n", "psz=12\n", "12"},
        {"RecentFile_0=/" + std::string(100000, 'a') + "\npsz=12\n", "psz=12\n", "12"},
    };
    for (const auto& c : cases)
    {
        // One case is over 100000 characters long, so the trace shows just its start.
        SCOPED_TRACE(c.stored.substr(0, 60));
        const std::string sane = SaneSettingsText(c.stored);
        EXPECT_EQ(sane, c.sane);
        wxString psz;
        EXPECT_EQ(Parse(sane, "psz", &psz), 0);
        EXPECT_EQ(psz, c.psz);
    }
}
