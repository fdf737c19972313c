#include "formats/xpm/XpmFileHandler.h"

#include "formats/ImageFormats.h"
#include "formats/xpm/XpmReader.h"
#include "formats/xpm/XpmWriter.h"

#include <wx/stream.h>

namespace {

constexpr size_t MAX_TEXT = ImageFormats::MAX_FILE_BYTES;

} // namespace

// The editor's own loads read the whole file at once (ImageFile); a stream
// from elsewhere may not know its length, so it is read in pieces.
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

bool XpmFileHandler::SaveFile(wxImage* image, wxOutputStream& stream, bool)
{
    return WriteXpm(*image, XpmArrayName(image->GetOption(wxIMAGE_OPTION_FILENAME)),
                    [&stream](const void* data, size_t size) { return stream.Write(data, size).LastWrite() == size; });
}
