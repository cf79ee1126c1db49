#include "link_ui/only_display.h"

#include "link_ui/windows.h"
#include "state/texts.h"

#include <QFont>
#include <QGridLayout>
#include <QPalette>
#include <QScreen>

namespace {

constexpr unsigned darkBlue = 0x000080;
constexpr unsigned olive = 0xC0C000;
constexpr unsigned blue = 0x0000FF;
constexpr unsigned yellow = 0xFFFF00;
constexpr unsigned black = 0x000000;
constexpr unsigned grey = 0xC0C0C0;

QFont timesBold(double points)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    font.setPointSizeF(points);
    return font;
}

} // namespace

only_display::only_display(QWidget *parent) : platform::Form(parent, Qt::Window)
{
    // The measurement writes the value here while the window is visible.
    window_registry::largeDisplay().visibleLabel = visibleOnlyDisplayLabel;
    setWindowTitle(QStringLiteral("Display"));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, platform::rgbColor(darkBlue));
    setPalette(back);

    Label2 = new platform::Label(QString(), this);
    Label2->setFont(timesBold(48));
    Label2->setBackColor(blue);
    Label2->setForeColor(yellow);
    Label2->setAlignment(Qt::AlignCenter);

    // The grey shape lies under the value label, framing it.
    Shape1 = new platform::Shape(platform::Shape::Rectangle, this);
    Shape1->setFillColor(grey);

    Label1 = new platform::Label(QString(), this);
    Label1->setFont(timesBold(99.75));
    Label1->setBackColor(olive);
    Label1->setForeColor(black);
    Label1->setAlignment(Qt::AlignCenter);

    Command1 = new platform::CommandButton(QString(), this);
    Command1->Click = [this] { Command1_Click(); };
    // Escape leaves as the button does, hiding the window with its last value.
    useDialogKeys(nullptr, Command1);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(40, 40, 40, 40);
    grid->setSpacing(30);
    grid->addWidget(Label2, 0, 0, Qt::AlignCenter);
    grid->addWidget(Shape1, 1, 0);
    grid->addWidget(Label1, 1, 0, Qt::AlignCenter);
    grid->addWidget(Command1, 2, 0, Qt::AlignCenter);
    grid->setRowStretch(1, 1);
    Label1->setContentsMargins(30, 10, 30, 10);

    setWindowState(Qt::WindowMaximized);
}

void only_display::setVisible(bool visible)
{
    // The size it has when not maximised is the screen's free area too, which is all a window
    // that nothing manages gets; set before its first showing, it leaves the state alone.
    if (visible && !placed_)
        if (const QScreen *screen = this->screen()) {
            placed_ = true;
            setGeometry(screen->availableGeometry());
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    platform::Form::setVisible(visible);
    if (visible)
        activateWindow();
}

void only_display::Form_Load()
{
    Command1->setCaption(state::resText(63));
    Label2->setCaption(state::resText(103));
}

void only_display::Command1_Click()
{
    Hide();
}

platform::FormInstance<only_display> &only_displayForm()
{
    static platform::FormInstance<only_display> instance;
    return instance;
}

platform::Label *visibleOnlyDisplayLabel()
{
    only_display *window = only_displayForm().peek();
    return window && window->isVisible() ? window->Label1 : nullptr;
}
