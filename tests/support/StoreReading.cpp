/*
 * Saves text to a file, loads it with wxFileConfig and collects the values, the rewritten text and
 * the counts of complaints and assertions. The log target and assert handler count through
 * s_reading, so it is set before they are installed and cleared after the previous ones are back.
 */
#include "support/StoreReading.h"

#include "services/StoreText.h"

#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/log.h>

namespace {

StoreReading* s_reading = nullptr;

class ComplaintLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        // Graver levels have lower numbers in wxWidgets, so status, info and debug lines fall
        // outside.
        if (level <= wxLOG_Message)
            ++s_reading->complaints;
    }
};

void CountAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    ++s_reading->assertions;
}

} // namespace

StoreReading ReadWithTheStore(const std::string& text, const wxString& folder)
{
    const wxString path = folder + "/settings";
    {
        wxFFile file(path, "wb");
        file.Write(text.data(), text.size());
    }
    StoreReading reading;
    s_reading = &reading;
    wxLog* previousLog = wxLog::SetActiveTarget(new ComplaintLog);
    const wxAssertHandler_t previousHandler = wxSetAssertHandler(CountAssertion);
    {
        wxFileConfig store("", "", path, "", wxCONFIG_USE_LOCAL_FILE);
        // As the program's store reads its values.
        store.SetExpandEnvVars(false);
        wxString key;
        long index = 0;
        for (bool more = store.GetFirstEntry(key, index); more; more = store.GetNextEntry(key, index))
        {
            if (!key.empty())
                reading.rootKeys[key.Lower()] = store.Read(key, wxString());
        }
        StoreText(store, &reading.written);
    }
    wxSetAssertHandler(previousHandler);
    // SetActiveTarget hands back the ComplaintLog it replaces, which this function owns and
    // deletes.
    delete wxLog::SetActiveTarget(previousLog);
    s_reading = nullptr;
    return reading;
}
