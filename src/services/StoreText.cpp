/*
 * Saves the store into memory, then copies the bytes out, even after a failed save.
 */
#include "services/StoreText.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

bool StoreText(wxFileConfig& store, std::string* text)
{
    wxMemoryOutputStream out;
    const bool saved = store.Save(out);
    text->assign(out.GetSize(), '\0');
    out.CopyTo(text->data(), text->size());
    return saved;
}
