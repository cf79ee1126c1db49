#pragma once
// The program's style: the desktop's own, with the keyboard's place made plain where the
// desktop's leaves it faint or unseen.
#include <QProxyStyle>

namespace platform {

// Over the desktop's style (Fusion on X), it changes only what the keyboard shows:
// - a push button with the keyboard's focus has its outline doubled inwards, two pixels of
//   the highlight colour. The style's own mark is its outline alone turned to the
//   highlight, which is hardly seen on the yellow and cyan faces of Start and Stop. A button
//   without the focus, or focused by the mouse, is drawn as the style draws it.
// - the menu bar takes Alt alone to its keys, and its current menu while it has the keyboard
//   (after Alt or F10, moving with the arrows) is drawn as an open one; the style draws it as
//   an idle one, so nothing showed where the arrows were.
class LookStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style of that name (the desktop's when none is found by it).
    explicit LookStyle(const QString &baseKey);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace platform
