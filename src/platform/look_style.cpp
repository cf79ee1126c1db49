#include "platform/look_style.h"

#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace platform {

namespace {

// The colour the style gives a focused button's outline, so that the ring reads as its own.
QColor focusColour(const QPalette &palette)
{
    QColor colour = palette.color(QPalette::Highlight).darker(125);
    if (colour.value() > 160)
        colour.setHsl(colour.hue(), colour.saturation(), 160);
    return colour;
}

bool keyboardFocused(const QStyleOption &option)
{
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)
           && (option.state & QStyle::State_Enabled);
}

} // namespace

LookStyle::LookStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

void LookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Drawn over the face, outside the picture cache: the cached face is the style's own.
    if (element != PE_PanelButtonCommand || !option || !qobject_cast<const QPushButton *>(widget)
        || !keyboardFocused(*option))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(focusColour(option->palette));
    painter->setBrush(Qt::NoBrush);
    // The style's outline is the button's outermost pixels; the ring doubles it inwards.
    const QRect edge = option->rect;
    painter->drawRect(edge.x() + 1, edge.y() + 1, edge.width() - 3, edge.height() - 3);
    painter->restore();
}

void LookStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    if (element == CE_MenuBarItem && option && (option->state & State_Selected) && !(option->state & State_Sunken)
        && widget && widget->hasFocus()) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            QStyleOptionMenuItem current = *item;
            current.state |= State_Sunken;
            QProxyStyle::drawControl(element, &current, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int LookStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace platform
