/*
 * Keeps the last copied text in one shared state and prefers the installed functions over it.
 */
#include "engine/Clipboard.h"

namespace engine {

namespace {

struct State {
    std::string text;
    Clipboard::Writer writer;
    Clipboard::Reader reader;
};

State& state() {
    static State s;
    return s;
}

} // namespace

bool Clipboard::SetText(const std::string& text) {
    state().text = text;
    return !state().writer || state().writer(text);
}

// Only the reader decides: with a writer but no reader, the memory copy is returned.
std::string Clipboard::GetText() { return state().reader ? state().reader() : state().text; }

void Clipboard::SetSystemClipboard(Writer writer, Reader reader) {
    state().writer = std::move(writer);
    state().reader = std::move(reader);
}

void Clipboard::ResetForTests() { state() = State{}; }

} // namespace engine
