// The default analytics service: keeps every event in memory and, when given a file, appends one JSON
// line per event to it ("analytics.log" in the user's data folder in the game), so the player can read
// what was sent.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AnalyticsService.h"

namespace services {

struct AnalyticsEvent {
    std::string name;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    bool custom = false; // sent through the engine's custom events
};

class LocalAnalyticsService final : public AnalyticsService {
public:
    /// No file: events are kept in memory only.
    explicit LocalAnalyticsService(std::optional<std::filesystem::path> logFile = std::nullopt);

    void CheckDependencies(std::function<void(DependencyStatus)> onDone) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value) override;
    void LogCustomEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    /// Names of the events sent, in order.
    std::vector<std::string> eventNames() const;
    const std::optional<std::filesystem::path>& logFile() const { return logFile_; }
    void SetDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }

private:
    void Record(AnalyticsEvent event);

    std::optional<std::filesystem::path> logFile_;
    std::vector<AnalyticsEvent> events_;
    DependencyStatus dependencyStatus_ = DependencyStatus::Available;
    bool fileErrorLogged_ = false;
};

} // namespace services
