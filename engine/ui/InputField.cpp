/*
 * Edits a text field by appending accepted characters or removing the last one. Typed and assigned
 * text both go through Filter; a change is stored, shown by Show and then told to the listeners.
 * Focus and the event system's selection call back into each other, so the focused flag is
 * switched before the selection is touched.
 */
#include "engine/ui/InputField.h"

#include "engine/Input.h"
#include "engine/Utf8.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

namespace {
// The code point starting at `i` (one byte for a stray or truncated sequence), and its length.
std::string_view NextCodePoint(std::string_view s, size_t i) {
    // A length of at least one byte keeps the loop in Filter moving over malformed input.
    size_t next = utf8::ByteOffset(s.substr(i), 1);
    return s.substr(i, next == 0 ? 1 : next);
}

bool IsDigit(std::string_view cp) { return cp.size() == 1 && cp[0] >= '0' && cp[0] <= '9'; }
bool IsAsciiAlnum(std::string_view cp) {
    if (cp.size() != 1) return false;
    char c = cp[0];
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

std::string InputField::Filter(const std::string& current, std::string_view typed) const {
    std::string out;
    size_t count = utf8::Length(current);
    bool hasPoint = current.find('.') != std::string::npos;
    for (size_t i = 0; i < typed.size();) {
        std::string_view cp = NextCodePoint(typed, i);
        i += cp.size();
        // The limit counts code points, current text included: with a limit of 5, "abc" plus
        // "defg" accepts "de".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        unsigned char lead = static_cast<unsigned char>(cp[0]);
        bool newline = cp == "\n";
        if (newline && lineType != LineType::MultiLineNewline) continue;
        if (!newline && (lead < 0x20 || lead == 0x7F)) continue; // control characters are never text
        // Tests the accepted text, not the typed position, so a minus counts as first even after
        // rejected characters: "a-5" gives "-5" in an integer field.
        bool atStart = current.empty() && out.empty();
        bool ok = true;
        switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password: break;
        case ContentType::IntegerNumber: ok = IsDigit(cp) || (cp == "-" && atStart); break;
        case ContentType::DecimalNumber:
            ok = IsDigit(cp) || (cp == "-" && atStart) || (cp == "." && !hasPoint);
            // One point is allowed over old and new text together: "1.5" plus ".2" becomes "1.52".
            if (cp == ".") hasPoint = true;
            break;
        case ContentType::Alphanumeric: ok = IsAsciiAlnum(cp); break;
        case ContentType::Pin: ok = IsDigit(cp); break;
        }
        if (!ok) continue;
        out += cp;
        ++count;
    }
    return out;
}

void InputField::Assign(std::string_view value, bool notify) {
    // Filters against an empty string because the value replaces the text, so the whole character
    // limit is available.
    std::string next = Filter({}, value);
    if (next == text_) {
        Show();
        return;
    }
    text_ = std::move(next);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.get()) {
        t->richText = false; // typed text is data
        if (contentType == ContentType::Password || contentType == ContentType::Pin)
            t->text = std::string(utf8::Length(text_), '*');
        else t->text = text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || readOnly) return;
    std::string add = Filter(text_, utf8);
    if (add.empty()) return;
    text_ += add;
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
    if (!focused_ || readOnly || text_.empty()) return;
    // Counts code points so that a multi-byte character is removed whole.
    size_t n = utf8::Length(text_);
    text_ = utf8::Prefix(text_, n - 1);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsActiveAndInteractable() || focused_) return;
    // Set before selecting, since OnSelect calls this method again and must return at the guard.
    focused_ = true;
    original_ = text_;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run and the selection is dropped, so the OnDeselect that
    // follows finds the edit ended and end-edit is not told twice.
    focused_ = false;
    // A listener may destroy this field; the reference tells whether its members can still be
    // used.
    Ref<InputField> self(this);
    onEndEdit.Invoke(text_);
    if (!self) return;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
        es->SetSelectedGameObject(nullptr);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Escape gives up the edit: the text goes back to what it was when the edit began.
        if (text_ != original_) {
            text_ = original_;
            Show();
            onValueChanged.Invoke(text_);
        }
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (lineType == LineType::MultiLineNewline) {
            // Goes the way of typed text, so read-only, the content type and the character limit
            // still apply.
            OnTextInput("\n");
            return;
        }
        Ref<InputField> self(this);
        onSubmit.Invoke(text_);
        if (self) DeactivateInputField();
    }
}

} // namespace engine::ui
