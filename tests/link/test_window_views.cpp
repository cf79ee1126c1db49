// The device procedures' views over the registered window controls: each name reaches the
// control of that name and no other, a control that is not registered is simply not set, and
// the bar refuses a value outside its range as the measurement expects.
#include "link/device_reads.h"
#include "link_ui/only_display.h"
#include "link_ui/window_views.h"
#include "link_ui/windows.h"
#include "platform/run_time_error.h"
#include "state/state.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

using Caption = MeasureView::Caption;
using Lamp = MeasureView::Lamp;
using Mark = MeasureView::Mark;

// Each test starts from reset state and owns its controls as members; registerAll points the
// program window's registry at them, so the views reach these controls.
class WindowViews : public ::testing::Test {
protected:
    void SetUp() override { state::resetAll(); }
    // The registry is global and would keep the addresses of controls destroyed with the fixture,
    // so it is emptied first, along with the read's progress bar.
    void TearDown() override
    {
        window_registry::programWindow() = window_registry::ProgramControls{};
        window_registry::mainWindow() = window_registry::MainWindowControls{};
        setProgressBar(nullptr);
        only_displayForm().unload();
        // Deletions posted with deleteLater, such as by the large display's unload, are carried
        // out here without an event loop, so the next test starts with no form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state::resetAll();
    }

    void registerAll()
    {
        auto &w = window_registry::programWindow();
        w.Label2 = &Label2;
        w.Label5 = &Label5;
        w.display = &display;
        w.Label19 = &Label19;
        w.Label20 = &Label20;
        w.Spia = &Spia;
        w.Allarme1 = &Allarme1;
        w.Allarme2 = &Allarme2;
        w.ProgressBar1 = &ProgressBar1;
    }

    platform::Label Label2, Label5, display, Label19, Label20;
    platform::Shape Spia, Allarme1, Allarme2;
    platform::ProgressBar ProgressBar1;
};

} // namespace

// With empty registry entries every setter does nothing: the caption reads back as an empty
// QString, setBarValue(50) throws nothing although 50 exceeds the max of 10, and Avanza_Barra with
// no bar must return quietly.
TEST_F(WindowViews, WithNothingRegisteredNothingIsSet)
{
    MeasureView &view = windowMeasureView();
    view.setFill(Lamp::Spia, 0x00FF00);
    view.setCaption(Caption::display, QStringLiteral("12.5"));
    view.setBackColor(Mark::Label19, 0xFF0000);
    view.setBarMin(0);
    view.setBarMax(10);
    view.setBarValue(50); // no bar, so nothing refuses it
    view.setLargeDisplay(QStringLiteral("12.5"));
    EXPECT_EQ(view.caption(Caption::display), QString());
    EXPECT_FALSE(only_displayForm().loaded()); // the large display is not created to be written

    // The serial item is shown with no menu item registered, and no progress bar is set for the
    // reads.
    windowSerialItem().setSerialItemVisible(true);
    EXPECT_EQ(readProgress(), nullptr);
    Avanza_Barra(1);
}

TEST_F(WindowViews, EachCaptionReachesTheLabelOfItsName)
{
    // Every label is reset to "-" before each case, so a caption that also reached a wrong label
    // shows up as a second "shown".
    registerAll();
    const std::pair<Caption, platform::Label *> cases[] = {
        {Caption::Label2, &Label2}, {Caption::Label5, &Label5}, {Caption::display, &display}};
    for (const auto &[which, label] : cases) {
        for (platform::Label *l : {&Label2, &Label5, &display})
            l->setCaption(QStringLiteral("-"));
        windowMeasureView().setCaption(which, QStringLiteral("shown"));
        for (platform::Label *l : {&Label2, &Label5, &display})
            EXPECT_EQ(l->Caption(), l == label ? QStringLiteral("shown") : QStringLiteral("-"))
                << l->objectName().toStdString();
        EXPECT_EQ(windowMeasureView().caption(which), QStringLiteral("shown"));
    }
}

TEST_F(WindowViews, EachLampAndMarkReachesTheControlOfItsName)
{
    registerAll();
    const std::pair<Lamp, platform::Shape *> lamps[] = {
        {Lamp::Spia, &Spia}, {Lamp::Allarme1, &Allarme1}, {Lamp::Allarme2, &Allarme2}};
    for (const auto &[lamp, shape] : lamps) {
        for (platform::Shape *s : {&Spia, &Allarme1, &Allarme2})
            s->setFillColor(0x000000);
        // 0x123456 differs from the reset black, so only the named shape may change.
        windowMeasureView().setFill(lamp, 0x123456);
        for (platform::Shape *s : {&Spia, &Allarme1, &Allarme2})
            EXPECT_EQ(s->FillColor(), s == shape ? 0x123456u : 0x000000u);
    }
    const std::pair<Mark, platform::Label *> marks[] = {{Mark::Label19, &Label19}, {Mark::Label20, &Label20}};
    for (const auto &[mark, label] : marks) {
        // Both marks are reset before each case, so a back colour written to both labels would
        // fail one of the two checks.
        Label19.setBackColor(0x000000);
        Label20.setBackColor(0x000000);
        windowMeasureView().setBackColor(mark, 0xABCDEF);
        EXPECT_EQ(Label19.BackColor(), label == &Label19 ? 0xABCDEFu : 0x000000u);
        EXPECT_EQ(Label20.BackColor(), label == &Label20 ? 0xABCDEFu : 0x000000u);
    }
}

TEST_F(WindowViews, TheBarTakesItsRangeAndRefusesAValueOutsideIt)
{
    registerAll();
    MeasureView &view = windowMeasureView();
    // With range 2..8, the value 5 is inside; 9 is one past the max, so it throws RunTimeError and
    // the bar keeps 5.
    view.setBarMin(2);
    view.setBarMax(8);
    view.setBarValue(5);
    EXPECT_DOUBLE_EQ(ProgressBar1.Min(), 2);
    EXPECT_DOUBLE_EQ(ProgressBar1.Max(), 8);
    EXPECT_DOUBLE_EQ(ProgressBar1.Value(), 5);
    EXPECT_THROW(view.setBarValue(9), platform::RunTimeError);
    EXPECT_DOUBLE_EQ(ProgressBar1.Value(), 5);
}

TEST_F(WindowViews, TheLargeDisplayIsWrittenOnlyWhileItIsVisible)
{
    // get() creates the large display hidden, so the first write must leave "before" in place.
    only_display &big = only_displayForm().get();
    big.Label1->setCaption(QStringLiteral("before"));
    windowMeasureView().setLargeDisplay(QStringLiteral("hidden"));
    EXPECT_EQ(big.Label1->Caption(), QStringLiteral("before"));
    big.show();
    windowMeasureView().setLargeDisplay(QStringLiteral("7.25"));
    EXPECT_EQ(big.Label1->Caption(), QStringLiteral("7.25"));
}

TEST_F(WindowViews, TheReadsAdvanceTheBarTheyWereGiven)
{
    // Max 3 and value 1: one step gives 2; the next would make 3, which reaches the max, so the
    // value goes back to 1.
    platform::ProgressBar bar;
    bar.setMax(3);
    bar.setValue(1);
    setProgressBar(&bar);
    EXPECT_EQ(progressBar(), &bar);
    Avanza_Barra(1);
    EXPECT_DOUBLE_EQ(bar.Value(), 2);
    Avanza_Barra(1); // it would reach the maximum: back to 1
    EXPECT_DOUBLE_EQ(bar.Value(), 1);
    // Once the bar is unset, Avanza_Barra no longer touches the old bar, which stays at 1.
    setProgressBar(nullptr);
    Avanza_Barra(1);
    EXPECT_DOUBLE_EQ(bar.Value(), 1);
}

TEST_F(WindowViews, TheSerialItemIsTheMainWindowsMenuItem)
{
    // The menu item starts hidden, so the first call's effect is seen, and the second shows that
    // hiding is passed on too.
    platform::MenuItem item{QStringLiteral("Serial Number")};
    item.setVisible(false);
    window_registry::mainWindow().mnu_serial = &item;
    windowSerialItem().setSerialItemVisible(true);
    EXPECT_TRUE(item.isVisible());
    windowSerialItem().setSerialItemVisible(false);
    EXPECT_FALSE(item.isVisible());
}
