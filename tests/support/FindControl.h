// Reaches a window's control by its object name, as a user's tools see it, instead of through the
// window's members. A missing or differently typed control ends the test with its name.
#pragma once

#include <QObject>
#include <stdexcept>
#include <string>

namespace tenvara::test {

template <class T>
T* Find(const QObject& parent, const char* objectName) {
    T* found = parent.findChild<T*>(QString::fromLatin1(objectName));
    if (!found) throw std::logic_error(std::string("no control named ") + objectName);
    return found;
}

}  // namespace tenvara::test
