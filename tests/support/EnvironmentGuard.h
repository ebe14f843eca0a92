// Sets or clears an environment variable for the life of a test and restores it afterwards.
#pragma once

#include <QByteArray>
#include <optional>

namespace tenvara::test {

class EnvironmentGuard {
public:
    // No value clears the variable.
    EnvironmentGuard(const char* name, const std::optional<QByteArray>& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) previous_ = qgetenv(name);
        set(value);
    }
    ~EnvironmentGuard() { set(previous_); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    void set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }

    const char* name_;
    std::optional<QByteArray> previous_;
};

}  // namespace tenvara::test
