// The offer to watch a rewarded video: title, text and an accept button that closes the offer and
// runs the accept action; the cancel button only closes it.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Text;
}

namespace game {

class UIPopupAdsReward : public UIPopup {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::ui::Text> _titleText;
    engine::Ref<engine::ui::Text> _contentText;
    engine::Ref<engine::ui::Text> _acceptButtonText;
    engine::Ref<engine::ui::Text> _cancelButtonText;
    Action OnAcceptAction;

    void OpenWithValues(const std::string& titleText, const std::string& contentText,
                        const std::string& okButtonText, Action onAccept);
    /// The offer's texts are needed: this only warns.
    void Open() override;
    void OnAcceptButton();
    void OnCancelButton() { Close(); }

protected:
    void OnOpen() override {}
};

} // namespace game
