// The floor the programs are measured against: the least a Qt Widgets program does to
// show one window with one label.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Dobrý den"));
    label.show();
    return app.exec();
}
