#pragma once

#include "fakefault/jumpgenerator.h"

#include <QSize>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace fakefault {

// The fake fault notice: a fixed dialog-like window whose close button runs away, whose
// details button uncovers an invented register dump, and whose closing shows the author's
// signature.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // screenDpi: logical dots per inch the layout is scaled for (drawn for 96, scaled by the
    // window font's text height elsewhere); 0: those of the screen the window opens on.
    explicit TForm1(int screenDpi = 0, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Button1Click();
    void Button2Click();
    void FormClose(QCloseEvent *event);

    QLabel *Label1;
    QLabel *Image1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPlainTextEdit *Memo1;
    QLabel *Label2;

    JumpGenerator m_jump;

    enum class Closing { No, MessageOpen, Done };
    Closing m_closing = Closing::No;
};

} // namespace fakefault
