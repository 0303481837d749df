#include "game/ui/main/UIViewBase.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"

namespace game {

namespace {

// no label's change count reaches it
constexpr uint64_t kNotWritten = UINT64_MAX;

// The last time each cool-time label was given and what it read: a label asked again for the same
// time (a ready skill, every frame), or for a time that shows the same tenth of a second (a running
// cool time, five frames in six), keeps its words without formatting or writing them again.
struct ShownCoolTime {
    int label = 0; // the label's instance id; ids are never reused
    float time = 0;
    std::string shown;
    double tenths = -1; // what `shown` reads in tenths of a second; -1: unknown
    // the label's change count after `shown` was last written to it; kNotWritten once `shown` changed
    uint64_t written = kNotWritten;
};

// The tenths of a second a positive time shows when it lies clear of a rounding edge: a thousandth of a
// tenth away from it, far more than the decimal conversion of the words can be off. -1 near an edge
// (where only the words themselves tell), for zero, a negative time, an infinity or NaN.
double ClearTenths(float time) {
    if (!(time > 0) || !std::isfinite(time)) return -1;
    const double tenths = static_cast<double>(time) * 10;
    const double nearest = std::floor(tenths + 0.5);
    return std::abs(tenths - nearest) < 0.499 ? nearest : -1;
}
constexpr size_t kShownCoolTimes = 8;
ShownCoolTime shownCoolTimes[kShownCoolTimes];
size_t nextShownCoolTime = 0;

std::string CoolTimeText(float time) { return Format("{0:0.0}", static_cast<double>(time)); }

// The words of a time clear of a rounding edge are those of its tenths alone, spelled out directly:
// a running cool time shows a new tenth six times a second, and the general formatter costs far more.
std::string WordsOfTenths(double tenths) {
    if (tenths >= 1e6) return Format("{0:0.0}", tenths / 10);
    const auto whole = static_cast<unsigned>(tenths);
    std::string words = std::to_string(whole / 10);
    words += '.';
    words += static_cast<char>('0' + whole % 10);
    return words;
}

std::string WordsOf(float time, double tenths) { return tenths < 0 ? CoolTimeText(time) : WordsOfTenths(tenths); }

ShownCoolTime& CoolTimeWords(const engine::ui::Text& label, float time) {
    const int id = label.GetInstanceID();
    for (ShownCoolTime& s : shownCoolTimes)
        if (s.label == id) {
            // the same bits: -0 and 0, or two NaNs, may read differently
            if (std::bit_cast<std::uint32_t>(s.time) != std::bit_cast<std::uint32_t>(time)) {
                s.time = time;
                const double tenths = ClearTenths(time);
                if (tenths < 0 || tenths != s.tenths) {
                    s.shown = WordsOf(time, tenths);
                    s.written = kNotWritten;
                }
                s.tenths = tenths;
            }
            return s;
        }
    ShownCoolTime& s = shownCoolTimes[nextShownCoolTime];
    nextShownCoolTime = (nextShownCoolTime + 1) % kShownCoolTimes;
    const double tenths = ClearTenths(time);
    s = {id, time, WordsOf(time, tenths), tenths};
    return s;
}

} // namespace

void UIViewBase::UpdateSkillCoolTimeText(const engine::SceneObject* baseButton, engine::ui::Text* cooltimeObject,
                                         float time) {
    if (!cooltimeObject) return;
    ShownCoolTime& words = CoolTimeWords(*cooltimeObject, time);
    // a label written over elsewhere since reads its time again
    if (cooltimeObject->text.changes() != words.written) {
        cooltimeObject->SetText(words.shown);
        words.written = cooltimeObject->text.changes();
    }
    const bool shown = baseButton && baseButton->activeSelf() && time != 0;
    if (cooltimeObject->gameObject().activeSelf() != shown) cooltimeObject->gameObject().SetActive(shown);
}

} // namespace game
