// The analytics service: named events, some with one 64-bit integer parameter; the engine's custom
// events with parameters of any JSON kind; and the start-up check that the platform's analytics and
// push libraries are usable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    /// Reports on a later frame whether the analytics and push libraries can be used.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value) = 0;
    /// The engine's own analytics: a custom event with named parameters (an object).
    virtual void LogCustomEvent(const std::string& name, const nlohmann::ordered_json& parameters) = 0;
};

} // namespace services
