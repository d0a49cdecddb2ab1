// The floor the programs are measured against: the least a Qt Widgets program does to
// show one window with one label.
//
// With --tick it is the floor of a clock instead: the least a Qt Widgets program does to
// change a few pixels once a second. A box the size of a digit is painted anew in another
// colour every second, sent to the X server as the clock sends its digits.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

class Blinker : public QWidget
{
public:
    void blink()
    {
        m_lit = !m_lit;
        repaint(QRect(151, 8, 25, 53));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_lit ? Qt::green : Qt::black);
    }

private:
    bool m_lit = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const bool tick = argc > 1 && qstrcmp(argv[1], "--tick") == 0;
    if (tick && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    if (!tick) {
        QLabel label(QStringLiteral("Dobrý den"));
        label.show();
        return app.exec();
    }
    Blinker window;
    window.resize(192, 211);
    window.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &window, &Blinker::blink);
    timer.start(1000);
    return app.exec();
}
