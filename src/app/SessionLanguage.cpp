#include "app/SessionLanguage.h"

#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

void UseSessionLanguage(const wxString& programPath)
{
    // The toolkit keeps GTK from setting the locale itself; without this GTK's
    // own dialogs and the toolkit's buttons stay English whatever the session says.
    wxUILocale::UseDefault();
    const wxFileName program(programPath);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(program.GetPath() + "/locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(program.GetPath() + "/../share/locale");
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->AddStdCatalog();
    translations->AddCatalog("pixwell");
}
