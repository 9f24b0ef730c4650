#pragma once
// Environment variables a test sets for itself and the programs it starts, each given back its
// former value (or removed) when the guard goes.
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace karvelon::testing {

class EnvironmentGuard {
public:
    EnvironmentGuard() = default;
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;
    ~EnvironmentGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

    void Set(const std::string& name, const std::string& value) {
        const char* former = ::getenv(name.c_str());
        saved_.emplace_back(name, former != nullptr ? std::optional<std::string>(former) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace karvelon::testing
