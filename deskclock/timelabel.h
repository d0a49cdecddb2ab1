#pragma once

#include <QLabel>

namespace deskclock {

// The label of the time, drawn as a plain label draws a one-line centred text, for less:
// renewed every second, its painting is most of what the idle clock costs.
class TimeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TimeLabel(QWidget *parent = nullptr);

    // Shows a new time. Where the text keeps its width, only the part from the first
    // changed character on is painted again, at once; otherwise the label is sized to the
    // text.
    void showTime(const QString &text);
    // Makes the label exactly as large as its text, keeping its left and top edges.
    void sizeToText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The width of a text in the label's font, measured once per text.
    qreal advanceOf(const QString &text);

    QString m_measured;
    qreal m_advance = 0;
};

} // namespace deskclock
