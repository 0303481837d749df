// Keys, mouse and touches as the game reads them each frame. Events are injected by the window or by a
// test and take effect at the start of the next frame, so a key pressed between frames reads as "down"
// for exactly one frame.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Backspace, Tab, Return, Escape, Space, Delete,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter,
    Mouse0, Mouse1, Mouse2,
    Count
};

/// The key's name as the game writes it ("Escape", "Alpha1", "A"); "None" for an unknown code.
std::string_view KeyName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    /// Mouse buttons: 0 left, 1 right, 2 middle. Positions are in screen pixels, origin bottom-left.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();

    static int touchCount();
    /// The touch at a position of this frame's list; a default touch past the end.
    static Touch GetTouch(int index);
    /// Off: only the first finger down is reported until it lifts.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Injection, applied at the next BeginFrame.
    static void InjectKey(KeyCode key, bool down);
    static void InjectMouseMove(Vector2 position);
    static void InjectMouseButton(int button, bool down);
    static void InjectScroll(Vector2 delta);
    static void InjectTouch(int fingerId, Vector2 position, TouchPhase phase);

    /// An event source (the window) polled at the start of each frame, so its events count in that frame.
    static int AddSource(std::function<void()> poll);
    static void RemoveSource(int id);

    /// Called by the engine at the start of each frame: the sources are polled, then the pending events
    /// become this frame's state.
    static void BeginFrame();
    /// Tests: forget every key, button, touch and pending event.
    static void Reset();
};

} // namespace engine
