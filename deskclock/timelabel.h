#pragma once

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>

namespace deskclock {

// The label of the time, drawn as a plain label draws a one-line centred text, for less:
// renewed every second, its painting is most of what the idle clock costs.
class TimeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TimeLabel(QWidget *parent = nullptr);

    // Shows a new time. Where the text keeps its width, only the characters from the first
    // changed one on are painted again, at once; otherwise the label is sized to the text.
    void showTime(const QString &text);
    // Makes the label exactly as large as its text, keeping its left and top edges.
    void sizeToText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One character as the whole text draws it at a given fraction of a pixel: the pixel
    // columns its advance touches, on the label's background, as high as the label.
    struct Cell
    {
        QImage image;
        bool usable = false;     // its ink stays in the columns its advance touches
        bool inkedLeft = false;  // it puts ink into the column it shares with the character before
        bool inkedRight = false; // or with the character after
    };

    // Where each character of the text begins when it is drawn from cells, and where the
    // last one ends; empty where the text has to be drawn as a whole.
    QList<qreal> cellPositions(const QString &text);
    const Cell &cellFor(QChar character, qreal x);
    qreal advanceOf(QChar character);
    bool pairIsKerned(QChar left, QChar right);
    void learnPairs(QChar left, QChar right);
    QPointF textOrigin(qreal advance) const;
    void forgetCells();

    QHash<quint32, Cell> m_cells;
    QHash<char16_t, qreal> m_advances;
    QHash<quint32, bool> m_kernedPairs;
    QString m_alphabet; // the characters whose pairs are measured
    QString m_fromCells;      // the shown text, if it is drawn from cells
    QList<qreal> m_positions; // and where its characters stand
};

} // namespace deskclock
