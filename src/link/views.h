#pragma once
// What the device procedures show in the windows above them, as interfaces that the window
// layer implements over its controls (link_ui/window_views.h). The procedures name the
// controls by the windows' own control names and never hold a widget. An implementation sets
// only the controls its window has: one that is not there (no window, a test without one) is
// simply not set.
#include <QString>

// The programming window's controls that the measurement loop sets, and the large display.
class MeasureView {
public:
    // The activity lamp and the two trip lamps.
    enum class Lamp { Spia, Allarme1, Allarme2 };
    // The output value, the temperature unit's caption and the measured value.
    enum class Caption { Label2, Label5, display };
    // The cells that mark a value beyond the range's ends.
    enum class Mark { Label19, Label20 };

    virtual ~MeasureView() = default;

    virtual void setFill(Lamp lamp, unsigned rgb) = 0;
    virtual void setCaption(Caption which, const QString &text) = 0;
    // What the caption shows now; empty when the window has no such label.
    virtual QString caption(Caption which) const = 0;
    virtual void setBackColor(Mark mark, unsigned rgb) = 0;
    // The bar's range and value. Like the bar itself, setBarValue throws platform::RunTimeError for a
    // value outside the range, and the bar keeps the value it has.
    virtual void setBarMin(double value) = 0;
    virtual void setBarMax(double value) = 0;
    virtual void setBarValue(double value) = 0;
    // The large display's value, while that window is visible.
    virtual void setLargeDisplay(const QString &text) = 0;
};

// The main window's progress bar, which the memory reads advance.
class ReadProgressView {
public:
    virtual ~ReadProgressView() = default;
    virtual double value() const = 0;
    virtual double maximum() const = 0;
    virtual void setValue(double value) = 0;
};

// The main window's "Serial Number" item, which the serial number read shows or hides.
class SerialItemView {
public:
    virtual ~SerialItemView() = default;
    virtual void setSerialItemVisible(bool visible) = 0;
};
