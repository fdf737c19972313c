/*
 * Parses a setting's text as a whole decimal number: " 12 " gives 12, "12x" fails.
 */
#include "services/ConfigNumber.h"

#include <wx/confbase.h>

bool ReadConfigNumber(const wxConfigBase& config, const wxString& key, long* value)
{
    wxString text;
    return config.Read(key, &text) && text.Trim().Trim(false).ToLong(value);
}
