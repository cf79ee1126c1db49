/*
 * Adapts the device procedures' views onto the controls that the windows register in
 * window_registry. Each override looks its control up at the moment of the call and does nothing
 * when that control is null, so one view outlives the windows it writes to. windowMeasureView and
 * windowSerialItem each hand out a single static instance. The reads' progress goes through a
 * static BarProgress: setProgressBar stores the caller's bar in it, then installs it with
 * setReadProgress, or removes it with nullptr.
 */
#include "link_ui/window_views.h"

#include "link/device_reads.h"
#include "link_ui/windows.h"
#include "platform/controls.h"

namespace {

class RegisteredMeasureView : public MeasureView {
public:
    void setFill(Lamp lamp, unsigned rgb) override
    {
        if (platform::Shape *shape = lampOf(lamp))
            shape->setFillColor(rgb);
    }

    void setCaption(Caption which, const QString &text) override
    {
        if (platform::Label *label = labelOf(which))
            label->setCaption(text);
    }

    QString caption(Caption which) const override
    {
        const platform::Label *label = labelOf(which);
        return label ? label->Caption() : QString();
    }

    void setBackColor(Mark mark, unsigned rgb) override
    {
        const window_registry::ProgramControls &w = window_registry::programWindow();
        // Only Mark::Label19 picks Label19; any other mark sets Label20.
        if (platform::Label *label = mark == Mark::Label19 ? w.Label19 : w.Label20)
            label->setBackColor(rgb);
    }

    void setBarMin(double value) override
    {
        if (platform::ProgressBar *bar = window_registry::programWindow().ProgressBar1)
            bar->setMin(value);
    }

    void setBarMax(double value) override
    {
        if (platform::ProgressBar *bar = window_registry::programWindow().ProgressBar1)
            bar->setMax(value);
    }

    void setBarValue(double value) override
    {
        if (platform::ProgressBar *bar = window_registry::programWindow().ProgressBar1)
            bar->setValue(value);
    }

    void setLargeDisplay(const QString &text) override
    {
        const auto &visibleLabel = window_registry::largeDisplay().visibleLabel;
        // Both an empty function, before the large display registers one, and a null label, while
        // it is hidden, leave the text unset.
        if (platform::Label *big = visibleLabel ? visibleLabel() : nullptr)
            big->setCaption(text);
    }

private:
    static platform::Shape *lampOf(Lamp lamp)
    {
        const window_registry::ProgramControls &w = window_registry::programWindow();
        switch (lamp) {
        case Lamp::Spia: return w.Spia;
        case Lamp::Allarme1: return w.Allarme1;
        case Lamp::Allarme2: return w.Allarme2;
        }
        // Reached only by a Lamp value outside the three cases; the null result makes setFill do
        // nothing.
        return nullptr;
    }

    static platform::Label *labelOf(Caption which)
    {
        const window_registry::ProgramControls &w = window_registry::programWindow();
        switch (which) {
        case Caption::Label2: return w.Label2;
        case Caption::Label5: return w.Label5;
        case Caption::display: return w.display;
        }
        return nullptr;
    }
};

class RegisteredSerialItem : public SerialItemView {
public:
    void setSerialItemVisible(bool visible) override
    {
        if (platform::MenuItem *item = window_registry::mainWindow().mnu_serial)
            item->setVisible(visible);
    }
};

// The reads' bar: one the caller names, not a registered control, since a test may give the
// reads a bar of its own while no main window exists.
class BarProgress : public ReadProgressView {
public:
    // Unlike the other views, these do not test bar. setProgressBar installs this view only
    // together with a non-null bar, and withdraws it when given nullptr.
    double value() const override { return bar->Value(); }
    double maximum() const override { return bar->Max(); }
    void setValue(double value) override { bar->setValue(value); }

    platform::ProgressBar *bar = nullptr;
};

BarProgress &barProgress()
{
    static BarProgress progress;
    return progress;
}

} // namespace

MeasureView &windowMeasureView()
{
    static RegisteredMeasureView view;
    return view;
}

SerialItemView &windowSerialItem()
{
    static RegisteredSerialItem item;
    return item;
}

void setProgressBar(platform::ProgressBar *bar)
{
    // The bar is stored before the view is installed, so the reads never see the view without its
    // bar.
    barProgress().bar = bar;
    setReadProgress(bar ? &barProgress() : nullptr);
}

platform::ProgressBar *progressBar()
{
    return barProgress().bar;
}
