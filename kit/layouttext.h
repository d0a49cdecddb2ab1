#pragma once

#include <QString>

namespace kit {

// A text of a layout table as a string; a null text (the row gives none) is a null string.
inline QString str(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace kit
