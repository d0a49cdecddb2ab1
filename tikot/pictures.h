#pragma once

class QPixmap;

namespace tikot {

// The operator's logo on the bill: 160 × 38, the name in dark blue capitals with a small
// emblem on a yellow ground.
QPixmap operatorLogo();

// The distributor's logo in the About window's credits: 110 × 35, a red wordmark inside a
// white outline with rounded ends on navy.
QPixmap distributorLogo();

} // namespace tikot
