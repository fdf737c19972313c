/*
 * Picks one name from a drop, testing for emptiness before indexing.
 */
#include "app/DroppedFiles.h"

wxString DroppedFileToOpen(const wxArrayString& names)
{
    return names.empty() ? wxString() : names[0];
}
