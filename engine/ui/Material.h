// A material as the UI sees it: a name and named float properties a shader would read. Graphics share a
// material until one asks for its own copy.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

class Material {
public:
    explicit Material(std::string name = "Default UI Material") : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    /// The value, or none when the property was never set.
    std::optional<float> GetFloat(std::string_view property) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? std::nullopt : std::optional<float>(it->second);
    }
    bool HasProperty(std::string_view property) const { return floats_.find(property) != floats_.end(); }

private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace engine::ui
