#pragma once

#include <QAnyStringView>
#include <QObject>
#include <QtGlobal>

namespace support {

// A control of a window by its layout name and type. A control that is not there ends the
// test run, naming the window and the control: the test could only crash on it later.
template<typename T>
T *control(const QObject &window, QAnyStringView name)
{
    T *found = window.findChild<T *>(name.toString());
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()), T::staticMetaObject.className(),
               qPrintable(name.toString()));
    return found;
}

} // namespace support
