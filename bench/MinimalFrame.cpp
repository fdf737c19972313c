// The smallest toolkit program with a window, the yardstick for start-up:
// an application object and one shown frame.
#include <wx/app.h>
#include <wx/frame.h>

class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        (new wxFrame(nullptr, wxID_ANY, "Minimal frame", wxDefaultPosition, wxSize(670, 600)))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
