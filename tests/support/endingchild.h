#pragma once

#include <QByteArray>

#include <functional>

namespace support {

// Tests of what ends the program (a look-up by a name the layout does not hold): the test
// executable starts itself again as a child with `argument` and a case number, and the child
// runs that case instead of the tests.

// Fails the test unless the child for `which` ends abnormally with `error` in its error output.
void expectChildEndsWith(const char *argument, int which, const QByteArray &error);

// In main(), once the application object exists: when this run is such a child, runs its case
// and returns true (the case was meant to end the run and did not).
bool runAsChild(int argc, char *argv[], const char *argument, const std::function<void(int which)> &run);

} // namespace support
