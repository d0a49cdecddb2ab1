#pragma once

#include "logoswap/pictures.h"
#include "logoswap/privilege.h"

#include <QString>
#include <QWidget>

#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace logoswap {

// The main window of Startovka: two pictures to choose from with a preview, a button that
// writes the chosen one as the boot logo, one that removes the logo file so the system's
// own logo returns, and one that ends the program.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // driveCRoot: the directory that stands for drive C:, where the logo file lives.
    // screenDpi: logical dots per inch the layout is scaled for (drawn for 96, scaled by the
    // window font's text height elsewhere); 0: those of the screen the window opens on.
    explicit TForm1(const QString &driveCRoot, int screenDpi = 0, QWidget *parent = nullptr);

    // How a change the user lacks the rights for is made with an administrator's rights
    // (systemHelperCommand() in the program); none: such a change fails as any other does.
    void setPrivilegedHelper(std::optional<HelperCommand> command) { m_helper = std::move(command); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void saveLogo(Logo logo);

    QLabel *Label4;
    QGroupBox *GroupBox1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QFrame *Panel1;
    QLabel *Image1;
    QLabel *Image2;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;

    QString m_driveCRoot;
    std::optional<HelperCommand> m_helper;
};

} // namespace logoswap
