/*
 * Passes messages to the engine log by severity. Warnings, errors and exceptions are written in
 * every build, while plain messages depend on IsView. LogStack also keeps a short trail of recent
 * messages in memory.
 */
#include "game/shell/Debug.h"

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "game/shell/ApplicationEx.h"

namespace game {

bool Debug::IsView() {
    return verbose_ || ApplicationEx::isEditor() ||
           ApplicationEx::EditorControllerData().ProjectType != ProjectType::LiveServer_Live;
}

void Debug::Log(std::string_view message) {
    if (IsView()) engine::Log::Write(engine::LogType::Log, message);
}

void Debug::LogWarning(std::string_view message) { engine::Log::Write(engine::LogType::Warning, message); }

void Debug::LogWarning(std::string_view message, std::string_view context) {
    engine::Log::Write(engine::LogType::Warning, std::string(message) + " [" + std::string(context) + "]");
}

void Debug::LogError(std::string_view message) { engine::Log::Write(engine::LogType::Error, message); }

void Debug::LogException(const std::exception& exception) {
    engine::Log::Write(engine::LogType::Exception, exception.what());
}

void Debug::LogException(const std::exception& exception, std::string_view context) {
    engine::Log::Write(engine::LogType::Exception, exception.what(), context);
}

void Debug::LogStack(std::string_view message) {
    // The entry is cut to the character limit and stored even when Log then writes nothing.
    debugStacks_.push_back(engine::utf8::Prefix(message, kTrailEntryCharacters));
    // One entry is added per call, so dropping one from the front keeps the trail at kTrailLength,
    // oldest first out.
    if (debugStacks_.size() > kTrailLength) debugStacks_.pop_front();
    Log(message);
}

} // namespace game
