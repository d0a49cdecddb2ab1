#pragma once

#include <QIcon>
#include <QImage>

#include <functional>

class QPainter;

namespace kit {

// A program's icon as drawn on the 32-unit grid icons are designed on: the painter comes
// antialiased, over a transparent square, scaled to the size asked for.
using IconDrawing = std::function<void(QPainter &painter)>;

// The drawing painted on a square of `size` pixels.
QImage drawnIconImage(int size, const IconDrawing &draw);

// An icon painted from the drawing at the size it is asked for, when it is asked for, and
// kept once painted. Painting every size of an antialiased icon up front costs a program a
// noticeable part of its start-up; the window system asks for only a few.
QIcon drawnIcon(IconDrawing draw);

// The same two for a program's own drawing (its icon.cpp), as functions of their own: its
// icon.h names the icon of its windows after it, packaging's icon renderer the images.
template<void (&draw)(QPainter &)>
QImage drawnIconImage(int size)
{
    return drawnIconImage(size, draw);
}
template<void (&draw)(QPainter &)>
QIcon drawnIcon()
{
    return drawnIcon(draw);
}

} // namespace kit
