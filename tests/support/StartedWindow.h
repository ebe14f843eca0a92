// The main window as a user starts it after the first run: over a program folder of the test's
// own whose settings file holds `settings`, with a single-instance lock of its own, shown. The
// caller owns the window; nullptr when the settings file cannot be written.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUuid>

#include "platform/Application.h"
#include "settings/SavedValues.h"
#include "ui/Main.h"

namespace tenvara::test {

inline TfrmMain* StartMainWindow(const QString& folder,
                                 const QByteArray& settings = "[GeneralValues]\nRun=1\n") {
    QFile ini(folder + '/' + QString::fromLatin1(kSettingsFileName));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(settings) != settings.size()) return nullptr;
    ini.close();
    Application::instance().setTitle("Tenvara");
    auto* window =
        new TfrmMain(folder, "tenvara-test-" + QUuid::createUuid().toString(QUuid::Id128));
    window->show();
    return window;
}

}  // namespace tenvara::test
