/*
 * Runs as one routine from Start; the second wait equals the fade's length, and a card without an
 * image still removes itself after both waits.
 */
#include "game/ui/popup/Whitecard.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/ui/UiFade.h"

namespace game {

void Whitecard::Start() { StartCoroutine(Run()); }

engine::Routine Whitecard::Run() {
    co_await engine::WaitForSeconds(0.25f);
    if (engine::ui::Image* image = imageToUse.get())
        StartCoroutine(FadeAlpha(engine::Ref<engine::ui::Graphic>(image), 0.0f, 1.0f, true));
    co_await engine::WaitForSeconds(1.0f);
    engine::Destroy(gameObject());
}

} // namespace game
