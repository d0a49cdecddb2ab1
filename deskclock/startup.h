#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace deskclock {

struct ClockEnvironment;
class TForm1;

// Shows a failure that ends the start, before any window is up.
using FatalErrorPresenter = std::function<void(const QString &caption, const QString &text)>;

// The box of a start that failed: stop icon, caption "Application Error", one OK button.
void showApplicationError(const QString &caption, const QString &text);

// Creates the clock window. When that fails, shows the failure (through `presenter`, or
// the real box when it is empty) and returns null: the window is never shown.
std::unique_ptr<TForm1> createMainWindow(const ClockEnvironment &environment,
                                         const FatalErrorPresenter &presenter = {});

// The whole program after the application object exists: create the window, show it and
// run until it closes. Returns the exit status, 1 when the window could not be created.
int runClock(const ClockEnvironment &environment, const FatalErrorPresenter &presenter = {});

} // namespace deskclock
