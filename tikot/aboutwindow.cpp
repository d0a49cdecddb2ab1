#include "tikot/aboutwindow.h"

#include "tikot/pictures.h"
#include "kit/scheduler.h"

#include <iterator>

namespace tikot {

namespace {

using kit::Kind;

constexpr QRgb navy = qRgb(0, 0, 128);
constexpr QRgb green = qRgb(0, 192, 0);
constexpr int scrollStep = 25; // twips per tick: about 17 pixels a second
constexpr int rollItemHeight = 255; // of a credit line, in twips

struct Credit
{
    const char16_t *name;
    int left;
    int top;
    int width;
    const char16_t *text;
};

// The roll's initial positions inside the viewport, all below its visible part.
constexpr Credit credits[] = {
    {u"Label2", 240, 2040, 3615, u"Program je volně šiřitelný"},
    {u"Label3", 240, 2520, 3615, u"Napsal: Tikoslav Vteřina"},
    {u"Label4", 240, 2760, 3615, u"Děkujeme: Minutka Ciferníková"},
    {u"Label5", 240, 3000, 3615, u"a Kyvadlo Hodinář"},
    {u"Label6", 480, 3600, 3135, u"Smyšlený Software®"},
    {u"Label7", 480, 3840, 3135, u"Ciferníková 60"},
    {u"Label8", 480, 4080, 3135, u"Minutov nad Vteřinou"},
    {u"Label9", 480, 4320, 3135, u"PSČ 000 60"},
    {u"Label10", 120, 4800, 3855, u"Distribuce"},
    {u"Label11", 120, 5640, 3855, u"Fikce Nikdybyla, s.r.o."},
    {u"Label12", 120, 5880, 3855, u"Vymyšlená 0"},
    {u"Label13", 120, 6120, 3855, u"Nikde u Ničeho"},
    {u"Label14", 120, 6360, 3855, u"PSČ 000 00"},
};
constexpr int logoTop = 5040;

forms::FormLayout aboutLayout()
{
    forms::FormLayout layout;
    layout.window = {.name = u"Form3", .title = u"Něco o...", .unit = kit::Unit::Twips, .client = {4455, 2985},
                     .titleBar = kit::TitleBar::Bare, .dialogFrame = true, .taskbarButton = false,
                     .tabOrder = {u"Picture1", u"Command1", u"Command2", u"Picture2"}};
    layout.controls = {
        {.kind = Kind::PictureBox, .name = u"Picture2", .place = {120, 120, 4215, 615},
         .background = navy, .accessibleName = u"TIKOT"},
        {.kind = Kind::Label, .name = u"Label1", .place = {600, 0, 3015, 615},
         .text = u"TIKOT", .font = {u"Verdana", 32, true}, .foreground = qRgb(192, 0, 0), .background = navy,
         .align = Qt::AlignHCenter, .parent = u"Picture2"},
        {.kind = Kind::PictureBox, .name = u"Picture1", .place = {120, 840, 4215, 1575},
         .background = navy, .accessibleName = u"Titulky"},
    };
    for (const Credit &c : credits) {
        layout.controls.push_back({.kind = Kind::Label, .name = c.name, .place = {c.left, c.top, c.width, rollItemHeight},
                                   .text = c.text, .font = {u"MS Serif", 13, false}, .foreground = green,
                                   .background = navy, .align = Qt::AlignHCenter, .parent = u"Picture1"});
    }
    layout.controls.push_back({.kind = Kind::Picture, .name = u"Image2", .place = {1320, logoTop, 1650, 525},
                               .parent = u"Picture1", .picture = &distributorLogo,
                               .accessibleName = u"Logo distributora Fikce"});
    layout.controls.push_back(
        {.kind = Kind::Button, .name = u"Command1", .place = {960, 2520, 1215, 375}, .text = u"&Znovu"});
    layout.controls.push_back(
        {.kind = Kind::Button, .name = u"Command2", .place = {2280, 2520, 1095, 375}, .text = u"&Konec"});
    layout.timers = {{u"Timer1", 100, false}};
    layout.cancelButton = u"Command2";
    return layout;
}

// The roll's items from top to bottom: the credit lines, then the logo, as the roll moves them.
constexpr int rollLength = int(std::size(credits)) + 1;

int initialTop(int item)
{
    return item < rollLength - 1 ? credits[item].top : logoTop;
}

} // namespace

Form3::Form3(forms::Runtime &runtime)
    : forms::Form(runtime, aboutLayout())
{
    for (int item = 0; item < rollLength; ++item)
        m_tops[std::size_t(item)] = initialTop(item);
}

const std::vector<const char16_t *> &Form3::rollItems()
{
    static const std::vector<const char16_t *> items = [] {
        std::vector<const char16_t *> names;
        for (const Credit &c : credits)
            names.push_back(c.name);
        names.push_back(u"Image2");
        return names;
    }();
    return items;
}

void Form3::bindEvents()
{
    onTimer(u"Timer1", [this] { Timer1_Timer(); });
    onClick(u"Command1", [this] { Command1_Click(); });
    onClick(u"Command2", [this] { Command2_Click(); });
    for (int item = 0; item < rollLength; ++item)
        m_items[std::size_t(item)] = control(rollItems()[std::size_t(item)]);
    m_timer1 = timer(u"Timer1");
}

void Form3::showState()
{
    for (int item = 0; item < rollLength; ++item)
        setTop(m_items[std::size_t(item)], m_tops[std::size_t(item)]);
}

void Form3::Form_Load()
{
    // The items stand at their initial positions: the window has just been built.
    m_timer1->setEnabled(true);
}

bool Form3::rollHasPassed() const
{
    // The items keep their spacing, so the roll has passed once its lowest item, the last
    // line, lies wholly above the viewport.
    const int lastLine = rollLength - 2;
    return m_tops[std::size_t(lastLine)] + rollItemHeight <= 0;
}

void Form3::Timer1_Timer()
{
    // Once every item lies wholly above the viewport nothing visible can change any more,
    // so the roll rests there instead of running its positions out of range on a window
    // left open for days. Until then all items move together and keep their spacing.
    if (rollHasPassed())
        return;
    for (int &top : m_tops)
        top -= scrollStep;
}

void Form3::Command1_Click()
{
    // Back to the beginning at once; the timer runs on and the next tick moves from there.
    for (int item = 0; item < rollLength; ++item)
        m_tops[std::size_t(item)] = initialTop(item);
}

void Form3::Command2_Click()
{
    unload();
}

} // namespace tikot
