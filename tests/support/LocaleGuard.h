// Sets Qt's default locale for the life of a test and restores the previous one afterwards,
// so that no test depends on the machine's regional settings.
#pragma once

#include <QLocale>

namespace tenvara::test {

class LocaleGuard {
public:
    explicit LocaleGuard(const char* name) : previous_(QLocale()) {
        QLocale::setDefault(QLocale(name));
    }
    ~LocaleGuard() { QLocale::setDefault(previous_); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    QLocale previous_;
};

}  // namespace tenvara::test
