// Rendering costs of the editing view. Run under a display (Xvfb will do):
//   build/pixwell-bench [--benchmark_format=json]
// Cases on the window end in the display's scale (/x1); under GDK_SCALE=2
// (and a screen large enough for the window) they run at /x2. The whole view
// into a bitmap runs at both scales on any display.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "canvas/ImageCanvas.h"
#include "support/EventWaits.h"
#include "support/ReferenceView.h"
#include "support/ShownImage.h"
#include "support/TempDir.h"
#include "support/ViewSettings.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

const wxSize VIEW(670, 600);
ImageCanvas* s_canvas = nullptr;
/// Paint events the canvas has handled: each case that shows on the window
/// must reach the window, as it does for a user.
int s_paints = 0;

void CountPaint(wxPaintEvent& event)
{
    ++s_paints;
    event.Skip();
}

void ReportPaints(benchmark::State& state, int before)
{
    state.counters["paints"] = benchmark::Counter(s_paints - before, benchmark::Counter::kAvgIterations);
    if (s_paints == before)
        state.SkipWithError("the window was never painted");
}

void UseImage(int side, int pixelSize)
{
    if (s_canvas->GetImage().GetWidth() != side)
    {
        wxImage image(side, side, false);
        unsigned char* data = image.GetData();
        for (size_t i = 0; i < static_cast<size_t>(side) * side * 3; ++i)
            data[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
        ShowImage(*s_canvas, image);
    }
    SetViewSettings(*s_canvas, pixelSize, true, VIEW);
}

void Render(benchmark::State& state, int side, int pixelSize, int scale)
{
    UseImage(side, pixelSize);
    CanvasSettings settings;
    s_canvas->GetSettings(&settings);
    wxBitmap buffer;
    buffer.CreateWithDIPSize(VIEW, scale);
    wxMemoryDC dc(buffer);
    for (auto _ : state)
        s_canvas->DrawView(dc, settings);
}

void RenderPerCell(benchmark::State& state, int side, int pixelSize)
{
    UseImage(side, pixelSize);
    CanvasSettings settings;
    s_canvas->GetSettings(&settings);
    wxBitmap buffer(VIEW.x, VIEW.y);
    wxMemoryDC dc(buffer);
    for (auto _ : state)
        DrawReferenceView(dc, s_canvas->GetImage(), settings, *wxBLUE, *wxLIGHT_GREY);
}

// One painted cell as the user gets it: into the back buffer, then painted on
// the window, which the toolkit would do at its next frame.
void SetPixel(benchmark::State& state, int side, int pixelSize)
{
    UseImage(side, pixelSize);
    const int before = s_paints;
    int i = 0;
    for (auto _ : state)
    {
        s_canvas->SetPixel(i % 24, i / 24 % 24, (i & 1) ? *wxRED : *wxBLUE);
        s_canvas->Update();
        ++i;
    }
    ReportPaints(state, before);
}

// A full redraw after a command, until the window shows it.
void Redraw(benchmark::State& state, int side, int pixelSize)
{
    UseImage(side, pixelSize);
    const int before = s_paints;
    for (auto _ : state)
    {
        s_canvas->Redraw();
        s_canvas->Update();
    }
    ReportPaints(state, before);
}

// A zoom key as the user gets it, from cell size 10 to 11 and back by turns:
// the view drawn again at the new size, until the window shows it.
void Zoom(benchmark::State& state, int side)
{
    UseImage(side, 10);
    const int before = s_paints;
    bool in = true;
    for (auto _ : state)
    {
        if (in)
            s_canvas->ZoomIn();
        else
            s_canvas->ZoomOut();
        in = !in;
        s_canvas->Update();
    }
    ReportPaints(state, before);
}

/// A case's name followed by its numbers, each after a slash.
std::string Name(std::string name, std::initializer_list<int> numbers)
{
    for (int number : numbers)
        name += "/" + std::to_string(number);
    return name;
}

void Register()
{
    for (int scale : {1, 2})
        for (int side : {24, 499, 1024, 4096})
            for (int cell : {1, 10, 20})
                benchmark::RegisterBenchmark((Name("Render", {side, cell}) + "/x" + std::to_string(scale)).c_str(),
                                             Render, side, cell, scale)
                    ->Unit(benchmark::kMicrosecond);
    for (int cell : {1, 10, 20})
        benchmark::RegisterBenchmark(Name("RenderPerCell", {499, cell}).c_str(), RenderPerCell, 499, cell)
            ->Unit(benchmark::kMicrosecond);
    const std::string display = "/x" + std::to_string(std::lround(s_canvas->GetContentScaleFactor()));
    for (int side : {24, 4096})
    {
        for (int cell : {1, 10, 20})
            benchmark::RegisterBenchmark((Name("SetPixel", {side, cell}) + display).c_str(), SetPixel, side, cell)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((Name("Redraw", {side, 10}) + display).c_str(), Redraw, side, 10)
            ->Unit(benchmark::kMicrosecond);
    }
    for (int side : {24, 1024, 4096})
        benchmark::RegisterBenchmark((Name("Zoom", {side}) + display).c_str(), Zoom, side)
            ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    // Removed however main returns.
    const TempDir home;
    setenv("HOME", home.Path("").utf8_str(), 1);
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxArrayString arguments;
    arguments.Add(argv[0]);
    MainFrame* frame = EditorApp::Start(arguments);
    s_canvas = frame->GetCanvas();
    // Until the window system has mapped the frame, a window paints nothing.
    if (!WaitUntilPainted(s_canvas))
        return 1;
    s_canvas->Bind(wxEVT_PAINT, CountPaint);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleted at once, not later: its settings go to the store that Finish commits.
    delete frame;
    EditorApp::Finish();
    wxEntryCleanup();
    return 0;
}
