/*
 * Turns injected events into one picture of keys, mouse and touches per frame. The Inject methods
 * only append to a pending list; BeginFrame polls the sources, clears what belonged to the last
 * frame and then applies the list in order. The queries read the result from a single shared
 * State. Mouse buttons are keys like the rest, so they use the same arrays and rules. State has no
 * lock, so calls must not overlap between threads.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <variant>

namespace engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct KeyEvent {
    KeyCode key;
    bool down;
};
struct MoveEvent {
    Vector2 position;
};
struct ScrollEvent {
    Vector2 delta;
};
struct TouchEvent {
    int fingerId;
    Vector2 position;
    TouchPhase phase;
};
using Event = std::variant<KeyEvent, MoveEvent, ScrollEvent, TouchEvent>;

struct State {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> pressed{};  // went down this frame
    std::array<bool, kKeys> released{}; // went up this frame
    Vector2 mouse;
    Vector2 scroll;
    std::vector<Touch> touches;
    bool multiTouch = true;
    std::vector<Event> pending;
    std::vector<std::pair<int, std::function<void()>>> sources;
    int nextSource = 1;
};

State& state() {
    static State s;
    return s;
}

// Maps unknown codes, negative ones included, to slot 0, the slot of None, so no lookup leaves the
// arrays. InjectKey rejects whatever would land there, which keeps slot 0 false.
size_t index(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kKeys ? i : 0;
}

// A button outside 0 to 2 becomes None, so its queries return false and its injected events are
// dropped.
KeyCode mouseKey(int button) {
    switch (button) {
    case 0: return KeyCode::Mouse0;
    case 1: return KeyCode::Mouse1;
    case 2: return KeyCode::Mouse2;
    default: return KeyCode::None;
    }
}

void applyTouch(State& s, const TouchEvent& e) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
    if (e.phase == TouchPhase::Began) {
        if (it != s.touches.end()) return; // a finger cannot go down twice
        if (!s.multiTouch && !s.touches.empty()) return;
        s.touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
        return;
    }
    // Moves and lifts of a finger that was not admitted, such as a second one while multi-touch is
    // off, end here.
    if (it == s.touches.end()) return;
    it->deltaPosition = e.position - it->position;
    it->position = e.position;
    it->phase = e.phase;
}

} // namespace

std::string_view KeyName(KeyCode key) {
    // The names must follow the order of KeyCode, since the code is the index: Alpha1 has the
    // value 8 and names[8] is "Alpha1". Too few names would still compile and leave empty ones at
    // the end.
    static constexpr std::array<std::string_view, kKeys> names = {
        "None", "Backspace", "Tab", "Return", "Escape", "Space", "Delete",
        "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
        "U", "V", "W", "X", "Y", "Z",
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
        "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
        "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8",
        "Keypad9", "KeypadEnter",
        "Mouse0", "Mouse1", "Mouse2"};
    return names[index(key)];
}

bool Input::GetKey(KeyCode key) { return key != KeyCode::None && state().held[index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && state().pressed[index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && state().released[index(key)]; }
bool Input::anyKey() {
    const auto& held = state().held;
    // Starts after slot 0, which stands for None; a held mouse button counts as a key here.
    return std::find(held.begin() + 1, held.end(), true) != held.end();
}
bool Input::anyKeyDown() {
    const auto& pressed = state().pressed;
    return std::find(pressed.begin() + 1, pressed.end(), true) != pressed.end();
}

bool Input::GetMouseButton(int button) { return GetKey(mouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(mouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(mouseKey(button)); }
Vector2 Input::mousePosition() { return state().mouse; }
Vector2 Input::mouseScrollDelta() { return state().scroll; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
Touch Input::GetTouch(int i) {
    const auto& touches = state().touches;
    return i >= 0 && static_cast<size_t>(i) < touches.size() ? touches[static_cast<size_t>(i)] : Touch{};
}
bool Input::multiTouchEnabled() { return state().multiTouch; }
// Turning it off keeps the touches already listed and only stops new ones from joining them.
void Input::SetMultiTouchEnabled(bool enabled) { state().multiTouch = enabled; }

void Input::InjectKey(KeyCode key, bool down) {
    if (key != KeyCode::None && index(key) != 0) state().pending.push_back(KeyEvent{key, down});
}
void Input::InjectMouseMove(Vector2 position) { state().pending.push_back(MoveEvent{position}); }
void Input::InjectMouseButton(int button, bool down) { InjectKey(mouseKey(button), down); }
void Input::InjectScroll(Vector2 delta) { state().pending.push_back(ScrollEvent{delta}); }
void Input::InjectTouch(int fingerId, Vector2 position, TouchPhase phase) {
    state().pending.push_back(TouchEvent{fingerId, position, phase});
}

// Ids start at 1 and are not reused, even after Reset, so an old id cannot remove a newer source.
int Input::AddSource(std::function<void()> poll) {
    State& s = state();
    s.sources.emplace_back(s.nextSource, std::move(poll));
    return s.nextSource++;
}

void Input::RemoveSource(int id) {
    std::erase_if(state().sources, [id](const auto& source) { return source.first == id; });
}

void Input::BeginFrame() {
    State& s = state();
    auto sources = s.sources; // a source may remove itself
    for (auto& [id, poll] : sources) poll();
    s.pressed.fill(false);
    s.released.fill(false);
    s.scroll = {};
    // Lifted fingers leave the list one frame after their Ended; the rest stand still until they move.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::vector<Event> events;
    events.swap(s.pending);
    for (const Event& event : events) {
        if (const auto* k = std::get_if<KeyEvent>(&event)) {
            size_t i = index(k->key);
            // Compared with held so that a repeated down event is not a new press. A key that goes
            // down and up in one batch ends with held false but pressed and released both true, so
            // a quick tap is not lost.
            if (k->down && !s.held[i]) s.pressed[i] = true;
            if (!k->down && s.held[i]) s.released[i] = true;
            s.held[i] = k->down;
        } else if (const auto* m = std::get_if<MoveEvent>(&event)) {
            s.mouse = m->position;
        } else if (const auto* w = std::get_if<ScrollEvent>(&event)) {
            // Scroll events of one frame add up: 1 and then 2 read as 3.
            s.scroll = s.scroll + w->delta;
        } else if (const auto* t = std::get_if<TouchEvent>(&event)) {
            applyTouch(s, *t);
        }
    }
}

void Input::Reset() {
    auto sources = std::move(state().sources); // the window stays attached
    int next = state().nextSource;
    // This also turns multi-touch back on, as that is the default of State.
    state() = State{};
    state().sources = std::move(sources);
    // With source 1 still attached, counting from 1 again would give its id to the next source,
    // and RemoveSource would then erase both.
    state().nextSource = next;
}

} // namespace engine
