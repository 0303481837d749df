// A recycling list of 10,000 rows scrolled from end to end, by frames of finger-sized steps. The live
// row objects stay bounded by the viewport however long the list is (reported as live_rows).
// ScrollFrame: one whole frame of the engine (behaviours, layouts, routines) with a screen of 500
// recycled rows open and scrolling a finger-sized step, as a share of a 60-frames-per-second frame; the
// aim is under 0.5 %.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;

class Rows : public RecyclingListView {
public:
    RectTransform* rowTemplate = nullptr;
    int created = 0;

protected:
    std::unique_ptr<RowHolder> CreateViewsHolder(int i) override {
        ++created;
        return MakeRowHolder(i, *rowTemplate);
    }
    void UpdateViewsHolder(RowHolder& h) override {
        h.root->GetComponentInChildren<Text>()->text = "Row " + std::to_string(h.itemIndex);
    }
};

constexpr double kFrame = 1.0 / 60;

// A screen with a scrolling list of rows (an image and a label each) on its canvas.
Rows& BuildListScreen() {
    auto& canvasRect = CreateUiObject("Popup Canvas");
    canvasRect.gameObject().AddComponent<Canvas>();
    auto& view = CreateUiObject("Scroll View", &canvasRect.gameObject());
    view.sizeDelta = {800, 900};
    view.gameObject().AddComponent<Image>();
    view.gameObject().AddComponent<RectMask2D>();
    auto& content = CreateUiObject("Content", &view.gameObject());
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content = &content;
    auto& rows = view.gameObject().AddComponent<Rows>();
    rows.rowTemplate = &Prototype::Make(
        "Row",
        [](RectTransform& root) {
            root.sizeDelta = {800, 120};
            root.gameObject().AddComponent<Image>();
            auto& label = CreateUiObject("Label", &root.gameObject());
            label.StretchToParent(10);
            label.gameObject().AddComponent<Text>();
        },
        &canvasRect.gameObject());
    return rows;
}

void ScrollEndToEnd(benchmark::State& state) {
    Engine world;
    Rows& rows = BuildListScreen();
    world.Step(kFrame);
    rows.ResetItems(static_cast<int>(state.range(0)));

    int maxLive = 0;
    long steps = 0;
    for (auto _ : state) {
        float end = rows.contentSize() - rows.viewportSize();
        for (float p = 0; p <= end; p += 45) {
            rows.SetScrollPosition(p);
            maxLive = std::max(maxLive, rows.liveRowCount());
            ++steps;
        }
        rows.SetScrollPosition(0);
    }
    state.counters["live_rows"] = maxLive;
    state.counters["rows_made"] = rows.created;
    state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void ScrollFrame(benchmark::State& state) {
    Engine world;
    Rows& rows = BuildListScreen();
    world.Step(kFrame);
    rows.ResetItems(static_cast<int>(state.range(0)));
    world.Step(kFrame);
    const float end = rows.contentSize() - rows.viewportSize();
    float position = 0, step = 45;
    for (auto _ : state) {
        position += step;
        if (position > end || position < 0) {
            step = -step;
            position += 2 * step;
        }
        rows.SetScrollPosition(position);
        world.Step(kFrame);
    }
    state.counters["live_rows"] = rows.liveRowCount();
    state.counters["frame_share"] =
        benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(ScrollEndToEnd)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollFrame)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
