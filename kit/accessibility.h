#pragma once

class QWidget;

namespace kit {

// How assistive technology (a screen reader) sees the windows. The program's main window is
// a frame, every other window (a secondary window, a message box) a dialog, each named by
// its title, also while minimised; a message box whose caption is the blank program title is
// named after the main window instead, so that it is not announced as nothing. Lines and
// rectangle outlines are left out: they only draw. Installed once at start, before the first
// window.
void installAccessibility();

// The window the program opened first and ends with; set by the start-up path.
void setMainWindow(QWidget *window);

} // namespace kit
