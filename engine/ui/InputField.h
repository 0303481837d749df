// A field the player types into. Its text is data: it is shown as typed, never read as markup. The
// character limit counts characters as the player sees them (code points), not bytes. A press on the
// field focuses it; a press elsewhere, Return (single line) or Escape ends the edit, which tells the
// end-edit listeners once.
#pragma once

#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    /// The label that shows the text, and the graphic shown while the text is empty.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    /// 0: no limit.
    int characterLimit = 0;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    /// Replaces the text, kept to the content type and the character limit; listeners hear of a change.
    void SetText(std::string_view value) { Assign(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Assign(value, false); }
    bool isFocused() const { return focused_; }

    /// Starts editing (and selects the field in the event system).
    void ActivateInputField();
    /// Ends editing: end-edit listeners hear the text. Nothing when not editing.
    void DeactivateInputField();
    /// Text typed while focused, appended at the end as far as the rules allow.
    void OnTextInput(std::string_view utf8) override;
    /// Deletes the last character.
    void Backspace();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Start() override { Show(); }
    void Update() override;
    void OnDisable() override;

private:
    void Assign(std::string_view value, bool notify);
    /// The accepted part of `typed` when appended to `current`.
    std::string Filter(const std::string& current, std::string_view typed) const;
    void Show();
    std::string text_;
    std::string original_;
    bool focused_ = false;
};

} // namespace engine::ui
