#include "game/ui/main/UIViewBase.h"

#include <bit>
#include <cstdint>
#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"

namespace game {

namespace {

// The last time each cool-time label was given and what it read: a label asked again for the same
// time (a ready skill, every frame) takes the same words without formatting them again.
struct ShownCoolTime {
    int label = 0; // the label's instance id; ids are never reused
    float time = 0;
    std::string shown;
};
constexpr size_t kShownCoolTimes = 8;
ShownCoolTime shownCoolTimes[kShownCoolTimes];
size_t nextShownCoolTime = 0;

const std::string& CoolTimeWords(const engine::ui::Text& label, float time) {
    const int id = label.GetInstanceID();
    for (ShownCoolTime& s : shownCoolTimes)
        if (s.label == id) {
            // the same bits: -0 and 0, or two NaNs, may read differently
            if (std::bit_cast<std::uint32_t>(s.time) != std::bit_cast<std::uint32_t>(time)) {
                s.time = time;
                s.shown = Format("{0:0.0}", static_cast<double>(time));
            }
            return s.shown;
        }
    ShownCoolTime& s = shownCoolTimes[nextShownCoolTime];
    nextShownCoolTime = (nextShownCoolTime + 1) % kShownCoolTimes;
    s = {id, time, Format("{0:0.0}", static_cast<double>(time))};
    return s.shown;
}

} // namespace

void UIViewBase::UpdateSkillCoolTimeText(const engine::SceneObject* baseButton, engine::ui::Text* cooltimeObject,
                                         float time) {
    if (!cooltimeObject) return;
    const std::string& words = CoolTimeWords(*cooltimeObject, time);
    if (cooltimeObject->text != words) cooltimeObject->SetText(words);
    const bool shown = baseButton && baseButton->activeSelf() && time != 0;
    if (cooltimeObject->gameObject().activeSelf() != shown) cooltimeObject->gameObject().SetActive(shown);
}

} // namespace game
