#pragma once

#include <QList>
#include <QRect>

#include <vector>

class QWidget;

namespace kit {

// How assistive technology (a screen reader) sees the windows. The program's main window is
// a frame, every other window (a secondary window, a message box) a dialog, each named by
// its title, also while minimised; a message box whose caption is the blank program title is
// named after the main window instead, so that it is not announced as nothing. Lines and
// rectangle outlines are left out: they only draw; so is every hidden control. The controls of
// a window or a box are listed in reading order. Installed once at start, before the first
// window.
void installAccessibility();

// The order in which a sighted user reads controls at these places: line by line from the
// top, each line from the left; a control whose vertical centre lies within the first one's
// height stands on its line. Equal places keep their order. Indexes into `places`.
std::vector<int> readingOrder(const QList<QRect> &places);

// The window the program opened first and ends with; set by the start-up path.
void setMainWindow(QWidget *window);

} // namespace kit
