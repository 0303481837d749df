// The equipment screen's recycled list with 500 weapon rows scrolled from end to end by finger-sized
// steps, each row bound through the weapon row's own binding; the live rows stay bounded by the viewport
// (reported as live_rows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/Format.h"
#include "game/ui/gear/GearRowLayout.h"
#include "game/ui/gear/ListItemEquipment.h"
#include "game/ui/list/ScrollViewAdapter.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Builds the recycled weapon list on a canvas, fills it with the number of items given by the
// benchmark's argument, and times scrolling it from the top towards the end. The list asks one
// callback for a row's data and template and another to fill the row; the second counts its calls.
// The highest number of live rows seen after a step shows whether recycling keeps up.
void ScrollGearRows(benchmark::State& state) {
    Engine world;
    auto& canvasRect = CreateUiObject("Popup Canvas");
    canvasRect.gameObject().AddComponent<Canvas>();
    game::ScrollViewAdapter& list = game::gear::RecycledList("Weapon List", &canvasRect.gameObject(), {1600, 680}, {});
    RectTransform& rowTemplate = Prototype::Make(
        "Weapon Row",
        [](RectTransform& root) { game::gear::BuildGearRow(root, root.gameObject().AddComponent<game::ListItemWeapon>(), false); },
        &canvasRect.gameObject());
    long binds = 0;
    list.Setting(
        [&rowTemplate](int index) {
            game::ScrollItemInfo info;
            info.value0 = index;
            return std::make_pair(std::optional<game::ScrollItemInfo>(info), &rowTemplate);
        },
        [&binds](int index, game::ScrollItemInfo&, RectTransform& row) -> std::optional<game::ScrollItemInfo> {
            ++binds;
            // The values are derived from the index so that neighbouring rows differ: index 100
            // gives weapon number 2, then 101, 2, true and false.
            if (auto* weapon = row.gameObject().GetComponent<game::ListItemWeapon>())
                weapon->UpdateEntity(game::Format("weapon_{0:00}", index % 99 + 1), index % 200 + 1, index % 7, index % 3 != 0,
                                     index % 11 == 0);
            return std::nullopt;
        });
    list.SetItems(static_cast<int>(state.range(0)));
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);

    int maxLive = 0;
    long steps = 0;
    for (auto _ : state) {
        const float end = list.contentSize() - list.viewportSize();
        // Stops at the last full step: an end of 100 gives 0, 45 and 90.
        for (float p = 0; p <= end; p += 45) {
            list.SetScrollPosition(p);
            maxLive = std::max(maxLive, list.liveRowCount());
            ++steps;
        }
        // The jump back is timed but not counted in steps.
        list.SetScrollPosition(0);
    }
    state.counters["live_rows"] = maxLive;
    state.counters["binds"] = static_cast<double>(binds);
    state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(ScrollGearRows)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
