#include "app/XpmFileHandler.h"

#include "document/XpmReader.h"

#include <wx/stream.h>

namespace {

// Larger inputs are not XPM images anyone made by hand or tool.
constexpr size_t MAX_TEXT = 512u << 20;

} // namespace

bool XpmFileHandler::LoadFile(wxImage* image, wxInputStream& stream, bool, int)
{
    std::string text;
    char buffer[65536];
    while (stream.CanRead() && text.size() < MAX_TEXT)
    {
        stream.Read(buffer, sizeof buffer);
        text.append(buffer, stream.LastRead());
        if (stream.LastRead() == 0)
            break;
    }
    return text.size() < MAX_TEXT && ReadXpm(text, *image);
}
