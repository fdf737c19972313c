#include "app/RecentList.h"

void MoveToFront(wxString (&files)[MAX_RECENT_FILES], int& count, const wxString& path)
{
    int found = -1;
    for (int i = 0; i < count; ++i)
    {
        if (files[i] == path)
        {
            found = i;
            break;
        }
    }
    int last = found;
    if (found < 0)
    {
        last = MAX_RECENT_FILES - 1;
        if (count < MAX_RECENT_FILES)
            ++count;
    }
    for (int j = last; j > 0; --j)
        files[j] = files[j - 1];
    files[0] = path;
}
