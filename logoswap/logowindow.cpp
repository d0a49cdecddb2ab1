#include "logoswap/logowindow.h"

#include "logoswap/logofile.h"
#include "logoswap/pictures.h"

#include "kit/application.h"
#include "kit/layout.h"

#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace logoswap {

TForm1::TForm1(const QString &driveCRoot, int screenDpi, QWidget *parent)
    : QWidget(parent)
    , m_driveCRoot(driveCRoot)
{
    using kit::Kind;
    const kit::Window window{.name = u"Form1", .title = u"Startovka", .screenDpi = screenDpi, .client = {345, 201},
                             .tabOrder = {u"RadioButton1", u"RadioButton2", u"Button1", u"Button2", u"Button3"}};
    const kit::Control controls[] = {
        {.kind = Kind::Label, .name = u"Label4", .place = {264, 120, 73, 73},
         .text = u"Startovka 1.0\nNapsal domácí programátor. Šiřte volně.", .fit = kit::Fit::Wrap, .fills = &Label4},
        {.kind = Kind::GroupBox, .name = u"GroupBox1", .place = {8, 8, 249, 185}, .fills = &GroupBox1},
        {.kind = Kind::Label, .name = u"Label1", .place = {8, 16, 33, 13}, .text = u"Vítejte!",
         .parent = u"GroupBox1", .fit = kit::Fit::ToText, .fills = &Label1},
        {.kind = Kind::Label, .name = u"Label2", .place = {8, 32, 226, 65},
         .text = u"Tato aplikace umí změnit úvodní logo Windows95. Chcete-li jej změnit, klepněte na tlačítko "
                 u"&Změnit. Pokud chcete obnovit původní logo, zvolte tlačítko &Původní. Program ukončíte "
                 u"klepnutím na tlačítko &Konec.",
         .parent = u"GroupBox1", .fit = kit::Fit::WrapHeight, .fills = &Label2},
        {.kind = Kind::Label, .name = u"Label3", .place = {8, 112, 238, 13},
         .text = u"Vyberte si logo, kterým má být nahrazeno původní:", .parent = u"GroupBox1",
         .fit = kit::Fit::ToText, .fills = &Label3},
        {.kind = Kind::RadioButton, .name = u"RadioButton1", .place = {8, 128, 57, 17}, .text = u"Logo 1",
         .value = 1, .parent = u"GroupBox1", .fills = &RadioButton1},
        {.kind = Kind::RadioButton, .name = u"RadioButton2", .place = {8, 144, 57, 17}, .text = u"Logo 2",
         .parent = u"GroupBox1", .fills = &RadioButton2},
        {.kind = Kind::Panel, .name = u"Panel1", .place = {72, 128, 169, 49}, .parent = u"GroupBox1", .fills = &Panel1},
        {.kind = Kind::Image, .name = u"Image1", .place = {1, 1, 167, 47}, .parent = u"Panel1",
         .accessibleName = u"Náhled loga 1", .fills = &Image1},
        {.kind = Kind::Image, .name = u"Image2", .place = {1, 1, 167, 47}, .visible = false,
         .parent = u"Panel1", .accessibleName = u"Náhled loga 2", .fills = &Image2},
        {.kind = Kind::Button, .name = u"Button1", .place = {264, 16, 75, 25}, .text = u"&Změnit", .fills = &Button1},
        {.kind = Kind::Button, .name = u"Button2", .place = {264, 48, 75, 25}, .text = u"&Původní", .fills = &Button2},
        {.kind = Kind::Button, .name = u"Button3", .place = {264, 80, 75, 25}, .text = u"&Konec", .fills = &Button3},
    };
    kit::buildWindow(*this, window, controls);

    for (QLabel *preview : {Image1, Image2}) {
        // The whole picture, squeezed into the preview's area without keeping its shape.
        // It is decoded when the preview is first shown (see eventFilter).
        preview->setScaledContents(true);
        preview->installEventFilter(this);
        preview->setAccessibleDescription(QStringLiteral("Obrázek, který se po stisknutí tlačítka Změnit stane úvodním logem"));
    }

    for (QPushButton *button : {Button1, Button2, Button3}) {
        // The window handles its access keys itself (see keyPressEvent), so the buttons do
        // not take them as shortcuts of their own.
        button->setShortcut(QKeySequence());
        // A focused button takes Enter, as the buttons of a form do; no button is the
        // default while the focus is elsewhere.
        button->setAutoDefault(true);
    }

    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RadioButton2Click();
    });
    connect(Button1, &QPushButton::clicked, this, kit::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, kit::guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, kit::guarded([this] { Button3Click(); }));
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Z, P and K press the three buttons, with or without Alt and in either case: no
    // control of this window takes typed text, so plain letters are free for this.
    const Qt::KeyboardModifiers extra = event->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier);
    QPushButton *button = nullptr;
    if (extra == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Z: button = Button1; break;
        case Qt::Key_P: button = Button2; break;
        case Qt::Key_K: button = Button3; break;
        default: break;
        }
    }
    if (!button) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    button->click();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // A preview decodes its picture only when it is first shown: the second one is hidden
    // at start and may never be, and decoding both would lengthen every start.
    if (event->type() == QEvent::Show && (watched == Image1 || watched == Image2)) {
        auto *preview = static_cast<QLabel *>(watched);
        if (preview->pixmap().isNull())
            preview->setPixmap(QPixmap::fromImage(pictureImage(preview == Image1 ? Logo::Logo1 : Logo::Logo2)));
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::RadioButton1Click()
{
    Image2->hide();
    Image1->show();
}

void TForm1::RadioButton2Click()
{
    Image1->hide();
    Image2->show();
}

void TForm1::Button1Click()
{
    // Two separate tests, as written: exactly one of them holds.
    if (RadioButton1->isChecked()) {
        saveLogo(Logo::Logo1);
        kit::showMessage(QStringLiteral("Původní logo bylo úspěšně nahrazeno."));
    }
    if (RadioButton2->isChecked()) {
        saveLogo(Logo::Logo2);
        kit::showMessage(QStringLiteral("Původní logo bylo úspěšně nahrazeno."));
    }
}

void TForm1::saveLogo(Logo logo)
{
    try {
        SaveBitmapFile(pictureBitmap(logo), m_driveCRoot, logoFileName());
    } catch (const NeedsRights &) {
        if (!m_helper)
            throw;
        // The helper writes the same picture with the same rules; a cancelled password
        // prompt, a refusal or no helper at all fail as the write itself did.
        const auto status = runHelper(*m_helper, logo == Logo::Logo1 ? helper::Action::WriteLogo1
                                                                     : helper::Action::WriteLogo2);
        if (status == helper::Done)
            return;
        if (status == helper::StreamWriteError)
            throw kit::Failure(QStringLiteral("Stream write error"));
        throw;
    }
}

void TForm1::Button2Click()
{
    // A refused deletion reports nothing itself; the second existence test notices it. Both
    // are one step, so that another copy's write in progress counts as a logo that stands.
    Restored restored = RestoreOriginalLogo(m_driveCRoot, logoFileName());
    if (restored == Restored::NeedsRights) {
        restored = m_helper && runHelper(*m_helper, helper::Action::Restore) == helper::Done ? Restored::Gone
                                                                                             : Restored::Kept;
    }
    if (restored == Restored::Gone)
        kit::showMessage(QStringLiteral("Původní logo bylo úspěšně obnoveno."));
    else
        kit::showMessage(QStringLiteral("Při pokusu o obnovení původního logo došlo k chybě."));
}

void TForm1::Button3Click()
{
    close();
}

} // namespace logoswap
