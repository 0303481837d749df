/*
 * Turns each logging call into an event record that goes through Record, which appends a JSON line
 * to the file, if a path was given, and then adds the event to the in-memory list. The dependency
 * check is separate: it posts the stored status to the main thread instead of calling back
 * directly.
 */
#include "services/LocalAnalyticsService.h"

#include <chrono>
#include <fstream>

#include "engine/Log.h"
#include "services/MainThread.h"

namespace services {

LocalAnalyticsService::LocalAnalyticsService(std::optional<std::filesystem::path> logFile)
    : logFile_(std::move(logFile)) {}

void LocalAnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
    // The status is copied now, so a later SetDependencyStatus doesn't alter a pending answer, and
    // the task holds no pointer to the service.
    MainThread::Post([status = dependencyStatus_, onDone = std::move(onDone)] {
        if (onDone) onDone(status);
    });
}

void LocalAnalyticsService::LogEvent(const std::string& name) { Record({name}); }

void LocalAnalyticsService::LogEvent(const std::string& name, const std::string& parameter, std::int64_t value) {
    AnalyticsEvent event{name};
    event.parameters[parameter] = value;
    Record(std::move(event));
}

void LocalAnalyticsService::LogCustomEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    // Parameters that aren't an object are replaced by an empty one.
    AnalyticsEvent event{name, parameters.is_object() ? parameters : nlohmann::ordered_json::object(), true};
    Record(std::move(event));
}

std::vector<std::string> LocalAnalyticsService::eventNames() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

void LocalAnalyticsService::Record(AnalyticsEvent event) {
    if (logFile_) {
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
        nlohmann::ordered_json line;
        line["time"] = seconds;
        line["event"] = event.name;
        if (event.custom) line["custom"] = true;
        if (!event.parameters.empty()) line["parameters"] = event.parameters;
        std::ofstream out(*logFile_, std::ios::app);
        if (out) {
            // Invalid UTF-8 is replaced, where the default handler would throw.
            out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        } else if (!fileErrorLogged_) {
            // the event is still counted in memory; say once that the file cannot be written
            fileErrorLogged_ = true;
            engine::Log::Write(engine::LogType::Warning, "analytics: cannot append to " + logFile_->string());
        }
    }
    // Kept last because the move empties the event that the file line is built from.
    events_.push_back(std::move(event));
}

} // namespace services
