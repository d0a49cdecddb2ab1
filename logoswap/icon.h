#pragma once

class QIcon;
class QImage;

namespace logoswap {

// The program's icon: a small monitor whose screen shows a blue sky with a cloud and a
// yellow sun, and a pair of green arrows turning round its lower right corner (the logo
// being swapped), on a transparent square of the given size.
QImage programIconImage(int size);

// The same drawing at the usual icon sizes, for the window and the task bar.
QIcon programIcon();

} // namespace logoswap
