// The system clipboard's text. A window hands it the desktop's clipboard; without one (headless runs,
// tests) the text is kept in memory, so a test reads what a screen copied.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    using Writer = std::function<bool(const std::string& text)>;
    using Reader = std::function<std::string()>;

    /// Copies the text; false when the desktop's clipboard refused it (the memory copy is kept anyway).
    static bool SetText(const std::string& text);
    /// The desktop's text when there is a desktop clipboard, else the last text copied.
    static std::string GetText();
    /// The desktop's clipboard (the window sets it while open); empty functions: memory only.
    static void SetSystemClipboard(Writer writer, Reader reader);
    /// Memory only and empty.
    static void ResetForTests();
};

} // namespace engine
