#include "deskclock/startup.h"

#include "deskclock/form1.h"
#include "kit/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace deskclock {

void showApplicationError(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::unique_ptr<TForm1> createMainWindow(const ClockEnvironment &environment,
                                         const FatalErrorPresenter &presenter)
{
    try {
        return std::make_unique<TForm1>(environment);
    } catch (const kit::Failure &failure) {
        // A failure while the main window is still being created ends the program: there
        // is no window to stay usable. The box names where it happened, then the fault.
        const QString text = QStringLiteral("Okno programu %1 nelze vytvořit.\n\n").arg(kit::programTitle())
            + kit::errorBoxText(failure.text());
        const QString caption = QStringLiteral("Application Error");
        if (presenter)
            presenter(caption, text);
        else
            showApplicationError(caption, text);
        return nullptr;
    }
}

int runClock(const ClockEnvironment &environment, const FatalErrorPresenter &presenter)
{
    const std::unique_ptr<TForm1> form = createMainWindow(environment, presenter);
    if (!form)
        return 1;
    form->show();
    return QApplication::exec();
}

} // namespace deskclock
