#include "kit/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace kit {

namespace {
struct Substitute
{
    const char *layoutFamily;
    const char *installed;
    const char *fallback;
};

// Liberation Sans, Serif and Mono are metric-compatible with the common Windows faces;
// DejaVu Sans is the face built to Verdana's proportions. fontconfig's own choice for
// "MS Sans Serif" would be DejaVu Sans, about 13 % wider, which overflows the layouts.
constexpr Substitute substitutes[] = {
    {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif", "DejaVu Serif"},
    {"MS Serif", "Liberation Serif", "DejaVu Serif"},
    {"Courier", "Liberation Mono", "DejaVu Sans Mono"},
    {"Verdana", "DejaVu Sans", "Liberation Sans"},
};

// Qt's "Windows" style keeps a pixel free around every button that may become the default
// one and draws the default frame there, outside the bevel. On the classic desktop a push
// button's bevel fills its box, and the default button's black frame is the outermost pixel
// of that box, with the bevel inside it.
class ClassicStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ButtonDefaultIndicator)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameDefaultButton) {
            // One black pixel all round the box (Qt's own frame misses the right and bottom
            // edges when there is no room kept around the button).
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(QPen(option->palette.shadow().color(), 0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element == PE_PanelButtonCommand && button && (button->features & QStyleOptionButton::DefaultButton)) {
            // The black frame is drawn first (PE_FrameDefaultButton); the bevel goes inside it.
            QStyleOptionButton inside = *button;
            inside.rect = button->rect.adjusted(1, 1, -1, -1);
            QProxyStyle::drawPrimitive(element, &inside, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};
} // namespace

QString substituteFamily(const QString &layoutFamily)
{
    for (const Substitute &s : substitutes) {
        if (layoutFamily.compare(QLatin1String(s.layoutFamily), Qt::CaseInsensitive) != 0)
            continue;
        // The face itself where the system has it (Windows does). Only real families count:
        // an alias such as fontconfig's for "MS Sans Serif" names a face of other metrics.
        if (QFontDatabase::families().contains(layoutFamily, Qt::CaseInsensitive))
            return layoutFamily;
        return QLatin1String(s.installed);
    }
    return layoutFamily;
}

QFont layoutFontPx(const QString &layoutFamily, int pixelHeight, bool bold)
{
    QFont font(substituteFamily(layoutFamily));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void applyClassicLook(QApplication &app)
{
    for (const Substitute &s : substitutes) {
        QFont::insertSubstitutions(QLatin1String(s.layoutFamily),
                                   {QLatin1String(s.installed), QLatin1String(s.fallback)});
    }

    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        app.setStyle(new ClassicStyle(style));

    const QColor face(192, 192, 192);
    const QColor shadow(128, 128, 128);
    const QColor navy(0, 0, 128);
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Base, disabled ? face : Qt::white);
        palette.setColor(group, QPalette::AlternateBase, face);
        palette.setColor(group, QPalette::WindowText, disabled ? shadow : Qt::black);
        palette.setColor(group, QPalette::Text, disabled ? shadow : Qt::black);
        palette.setColor(group, QPalette::ButtonText, disabled ? shadow : Qt::black);
        palette.setColor(group, QPalette::Light, Qt::white);
        palette.setColor(group, QPalette::Midlight, QColor(223, 223, 223));
        palette.setColor(group, QPalette::Mid, shadow);
        palette.setColor(group, QPalette::Dark, shadow);
        palette.setColor(group, QPalette::Shadow, Qt::black);
        palette.setColor(group, QPalette::Highlight, disabled ? shadow : navy);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
        palette.setColor(group, QPalette::Link, navy);
    }
    app.setPalette(palette);

    app.setFont(layoutFontPx(QStringLiteral("MS Sans Serif"), 11));
}

} // namespace kit
