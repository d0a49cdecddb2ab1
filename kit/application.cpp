#include "kit/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kit {

namespace {
QString &titleStorage()
{
    static QString title;
    return title;
}

MessagePresenter &presenterStorage()
{
    static MessagePresenter presenter;
    return presenter;
}

void runBox(QMessageBox::Icon icon, const QString &text)
{
    if (const MessagePresenter &presenter = presenterStorage()) {
        presenter(icon == QMessageBox::Critical ? MessageKind::Error : MessageKind::Message,
                  programTitle(), text);
        return;
    }
    QMessageBox box(icon, programTitle(), text, QMessageBox::Ok);
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(qobject_cast<QPushButton *>(ok));
    box.setEscapeButton(ok);
    // A plain text, never rich text: the messages carry file paths and user-visible words.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

void setProgramTitle(const QString &title)
{
    titleStorage() = title;
}

QString programTitle()
{
    return titleStorage();
}

void setMessagePresenter(MessagePresenter presenter)
{
    presenterStorage() = std::move(presenter);
}

Failure::Failure(QString text)
    : m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}

QString errorBoxText(const QString &failureText)
{
    if (!failureText.isEmpty() && failureText.back() > QLatin1Char('.'))
        return failureText + QLatin1Char('.');
    return failureText;
}

void showMessage(const QString &text)
{
    runBox(QMessageBox::NoIcon, text);
}

void showErrorBox(const QString &failureText)
{
    runBox(QMessageBox::Critical, errorBoxText(failureText));
}

void runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Failure &failure) {
        showErrorBox(failure.text());
    } catch (const std::exception &error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace kit
