#include "form1.h"

#include "logofile.h"
#include "pictures.h"

#include "kit/application.h"
#include "kit/centring.h"
#include "kit/look.h"
#include "kit/units.h"
#include "kit/windowscale.h"

#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>


namespace logoswap {

namespace {

constexpr QSize clientSize(345, 201);

// A caption with access keys ("&Změnit") as rich text with the letters underlined, for a
// label that shows them without being an accelerator itself.
QString underlinedAccessKeys(const QString &caption)
{
    QString html;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption.at(i);
        if (c == u'&' && i + 1 < caption.size()) {
            c = caption.at(++i);
            if (c != u'&') {
                html += QStringLiteral("<u>") + QString(c).toHtmlEscaped() + QStringLiteral("</u>");
                continue;
            }
        }
        html += QString(c).toHtmlEscaped();
    }
    return html;
}

QString withoutAccessKeys(const QString &caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption.at(i);
    }
    return plain;
}

constexpr int minimumStretch = 85; // narrower than this reads as a different face

// A label sized to its text keeps its top left corner. Where the substitute font runs
// wider than the original face and the text would pass `right` (the inner edge of its
// parent), the font is narrowed a little instead of the text being cut off.
void sizeToText(QLabel *label, int right)
{
    const int room = right - label->x();
    const int natural = label->sizeHint().width();
    if (natural > room && natural > 0) {
        // Start from the proportional stretch, then step while glyph rounding still
        // overflows: every stretch tried loads a font of its own, which costs start-up.
        QFont font = label->font();
        int stretch = std::max(minimumStretch, room * 100 / natural);
        for (;;) {
            font.setStretch(stretch);
            label->setFont(font);
            if (stretch <= minimumStretch || label->sizeHint().width() <= room)
                break;
            --stretch;
        }
    }
    label->resize(label->sizeHint());
}

} // namespace

TForm1::TForm1(const QString &driveCRootDir, int screenDpi, QWidget *parent)
    : QWidget(parent)
    , driveCRoot(driveCRootDir)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Startovka"));
    // Single fixed border: system menu, minimise and close, but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // The layout is in pixels for 96 dpi; every edge follows the scale.
    const kit::WindowScale scale(screenDpi);
    const auto scaled = [&](const QRect &rect) { return scale.rect(rect); };
    setFont(scale.windowFont());

    const QString label2Text = QStringLiteral(
        "Tato aplikace umí změnit úvodní logo Windows95. Chcete-li jej změnit, klepněte na tlačítko &Změnit. "
        "Pokud chcete obnovit původní logo, zvolte tlačítko &Původní. "
        "Program ukončíte klepnutím na tlačítko &Konec.");

    // Controls in creation order, each with its parent.
    Label4 = new QLabel(QStringLiteral("Startovka 1.0\nNapsal domácí programátor. Šiřte volně."), this);
    GroupBox1 = new QGroupBox(this);
    Label1 = new QLabel(QStringLiteral("Vítejte!"), GroupBox1);
    Label2 = new QLabel(underlinedAccessKeys(label2Text), GroupBox1);
    Label3 = new QLabel(QStringLiteral("Vyberte si logo, kterým má být nahrazeno původní:"), GroupBox1);
    RadioButton1 = new QRadioButton(QStringLiteral("Logo 1"), GroupBox1);
    RadioButton2 = new QRadioButton(QStringLiteral("Logo 2"), GroupBox1);
    Panel1 = new QFrame(GroupBox1);
    Image1 = new QLabel(Panel1);
    Image2 = new QLabel(Panel1);
    Button1 = new QPushButton(QStringLiteral("&Změnit"), this);
    Button2 = new QPushButton(QStringLiteral("&Původní"), this);
    Button3 = new QPushButton(QStringLiteral("&Konec"), this);

    const struct
    {
        QWidget *control;
        const char16_t *name;
        QRect place;
    } layout[] = {
        {Label4, u"Label4", {264, 120, 73, 73}},
        {GroupBox1, u"GroupBox1", {8, 8, 249, 185}},
        {Label1, u"Label1", {8, 16, 33, 13}},
        {Label2, u"Label2", {8, 32, 226, 65}},
        {Label3, u"Label3", {8, 112, 238, 13}},
        {RadioButton1, u"RadioButton1", {8, 128, 57, 17}},
        {RadioButton2, u"RadioButton2", {8, 144, 57, 17}},
        {Panel1, u"Panel1", {72, 128, 169, 49}},
        {Image1, u"Image1", {1, 1, 167, 47}},
        {Image2, u"Image2", {1, 1, 167, 47}},
        {Button1, u"Button1", {264, 16, 75, 25}},
        {Button2, u"Button2", {264, 48, 75, 25}},
        {Button3, u"Button3", {264, 80, 75, 25}},
    };
    for (const auto &entry : layout) {
        entry.control->setObjectName(QString::fromUtf16(entry.name));
        entry.control->setGeometry(scaled(entry.place));
    }

    for (QLabel *label : {Label4, Label1, Label2, Label3}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(label == Label2 ? Qt::RichText : Qt::PlainText);
    }
    Label4->setWordWrap(true);
    const int groupBoxInside = GroupBox1->width() - 3; // inside its 2-pixel frame, with a gap
    sizeToText(Label1, groupBoxInside);
    sizeToText(Label3, groupBoxInside);
    // Label2 wraps within its width and is as tall as its lines.
    Label2->setWordWrap(true);
    Label2->resize(Label2->width(), Label2->heightForWidth(Label2->width()));
    Label2->setAccessibleName(withoutAccessKeys(label2Text));

    RadioButton1->setChecked(true);

    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    const struct
    {
        QLabel *image;
        Logo logo;
        const char16_t *name;
    } previews[] = {{Image1, Logo::Logo1, u"Náhled loga 1"}, {Image2, Logo::Logo2, u"Náhled loga 2"}};
    for (const auto &preview : previews) {
        // The whole picture, squeezed into the preview's area without keeping its shape.
        // It is decoded when the preview is first shown (see eventFilter).
        preview.image->setScaledContents(true);
        preview.image->installEventFilter(this);
        preview.image->setAccessibleName(QString::fromUtf16(preview.name));
        preview.image->setAccessibleDescription(QStringLiteral("Obrázek, který se po stisknutí tlačítka Změnit stane úvodním logem"));
    }
    Image2->hide();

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

    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    RadioButton1->setFocus();

    setFixedSize(scale.length(clientSize.width()), scale.length(clientSize.height()));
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

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (centred)
        return;
    centred = true;
    kit::centreOnScreen(this);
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
        SaveBitmapFile(pictureBitmap(Logo::Logo1), driveCRoot, logoFileName());
        kit::showMessage(QStringLiteral("Původní logo bylo úspěšně nahrazeno."));
    }
    if (RadioButton2->isChecked()) {
        SaveBitmapFile(pictureBitmap(Logo::Logo2), driveCRoot, logoFileName());
        kit::showMessage(QStringLiteral("Původní logo bylo úspěšně nahrazeno."));
    }
}

void TForm1::Button2Click()
{
    // A refused deletion reports nothing itself; the second test notices it.
    if (FileExists(driveCRoot, logoFileName()))
        DeleteFile(driveCRoot, logoFileName());
    if (!FileExists(driveCRoot, logoFileName()))
        kit::showMessage(QStringLiteral("Původní logo bylo úspěšně obnoveno."));
    else
        kit::showMessage(QStringLiteral("Při pokusu o obnovení původního logo došlo k chybě."));
}

void TForm1::Button3Click()
{
    close();
}

} // namespace logoswap
