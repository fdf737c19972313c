// Rendering costs of the editing view. Run under a display (Xvfb will do):
//   build/pixwell-bench [--benchmark_format=json]
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "canvas/ImageCanvas.h"
#include "support/EventWaits.h"
#include "support/ReferenceView.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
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
    wxImage& image = s_canvas->GetImage();
    if (!image.IsOk() || image.GetWidth() != side)
    {
        image = wxImage(side, side, false);
        unsigned char* data = image.GetData();
        for (size_t i = 0; i < static_cast<size_t>(side) * side * 3; ++i)
            data[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    }
    CanvasSettings settings;
    s_canvas->GetSettings(&settings);
    settings.pixelSize = pixelSize;
    settings.showGrid = true;
    settings.viewWidth = VIEW.x;
    settings.viewHeight = VIEW.y;
    s_canvas->SetSettings(settings, false);
}

void Render(benchmark::State& state, int side, int pixelSize)
{
    UseImage(side, pixelSize);
    CanvasSettings settings;
    s_canvas->GetSettings(&settings);
    wxBitmap buffer(VIEW.x, VIEW.y);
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

void Register()
{
    for (int side : {24, 499, 1024, 4096})
        for (int cell : {1, 10, 20})
            benchmark::RegisterBenchmark(("Render/" + std::to_string(side) + "/" + std::to_string(cell)).c_str(),
                                         Render, side, cell)->Unit(benchmark::kMicrosecond);
    for (int cell : {1, 10, 20})
        benchmark::RegisterBenchmark(("RenderPerCell/499/" + std::to_string(cell)).c_str(), RenderPerCell, 499, cell)
            ->Unit(benchmark::kMicrosecond);
    for (int side : {24, 4096})
    {
        for (int cell : {1, 10, 20})
            benchmark::RegisterBenchmark(("SetPixel/" + std::to_string(side) + "/" + std::to_string(cell)).c_str(),
                                         SetPixel, side, cell)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Redraw/" + std::to_string(side) + "/10").c_str(), Redraw, side, 10)
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    char home[] = "/tmp/pixwell-bench-XXXXXX";
    if (!mkdtemp(home))
        return 2;
    setenv("HOME", home, 1);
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
    std::system((std::string("rm -rf ") + home).c_str());
    return 0;
}
