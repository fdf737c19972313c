// Writes the program's window icon for the desktop's icon theme: a PNG at
// every size the hicolor theme asks for, scaled from the 32 × 32 design pixel
// for pixel, and a scalable SVG of the same cells:
//   pixwell-make-icon OUTPUT-FOLDER
// which gets OUTPUT-FOLDER/hicolor/SIZExSIZE/apps/pixwell.png and
// OUTPUT-FOLDER/hicolor/scalable/apps/pixwell.svg.
#include "resources/pixwell.xpm"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/wfstream.h>

#include <string>

namespace {

wxString ThemeFile(const wxString& root, const wxString& size, const wxString& name)
{
    const wxString folder = root + "/hicolor/" + size + "/apps";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder + "/" + name;
}

// One square per opaque cell, drawn with crisp edges so that every size keeps the pixel look.
wxString Svg(const wxImage& icon)
{
    wxString svg = wxString::Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                                    "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                                    icon.GetWidth(), icon.GetHeight(), icon.GetWidth(), icon.GetHeight());
    for (int y = 0; y < icon.GetHeight(); ++y)
    {
        for (int x = 0; x < icon.GetWidth(); ++x)
        {
            if (icon.IsTransparent(x, y))
                continue;
            svg += wxString::Format("<rect x=\"%d\" y=\"%d\" width=\"1\" height=\"1\" fill=\"#%02X%02X%02X\"/>\n", x, y,
                                    icon.GetRed(x, y), icon.GetGreen(x, y), icon.GetBlue(x, y));
        }
    }
    return svg + "</svg>\n";
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    if (argc != 2 || !toolkit.IsOk())
        return 2;
    wxImage::AddHandler(new wxPNGHandler);
    const wxImage icon(pixwell_xpm);
    if (!icon.IsOk())
        return 1;
    const wxString root = wxString::FromUTF8(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    {
        const wxImage scaled = icon.Scale(size, size, wxIMAGE_QUALITY_NEAREST);
        if (!scaled.SaveFile(ThemeFile(root, wxString::Format("%dx%d", size, size), "pixwell.png"), wxBITMAP_TYPE_PNG))
            return 1;
    }
    wxFileOutputStream svg(ThemeFile(root, "scalable", "pixwell.svg"));
    const std::string text = Svg(icon).utf8_string();
    return svg.IsOk() && svg.WriteAll(text.data(), text.size()) ? 0 : 1;
}
