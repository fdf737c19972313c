// Writes the program's window icon as a PNG for the desktop's icon theme:
//   pixwell-make-icon OUTPUT.png
#include "resources/pixwell.xpm"

#include <wx/image.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    if (argc != 2 || !toolkit.IsOk())
        return 2;
    wxImage::AddHandler(new wxPNGHandler);
    const wxImage icon(pixwell_xpm);
    return icon.IsOk() && icon.SaveFile(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_PNG) ? 0 : 1;
}
