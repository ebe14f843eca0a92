// A link that is never shown: it holds an address, and a click asks the desktop to open it.
#pragma once

#include <QObject>
#include <QString>

namespace tenvara {

class LinkControl : public QObject {
    Q_OBJECT

public:
    // Longer addresses are cut to this many characters before they are opened.
    static constexpr int kMaxAddressLength = 1023;

    explicit LinkControl(QObject* parent = nullptr) : QObject(parent) {}

    QString address() const { return address_; }
    void setAddress(const QString& address) { address_ = address; }

    // Opens the address: nothing for an empty one, a beep when the desktop refuses it.
    void click();

private:
    QString address_;
};

}  // namespace tenvara
