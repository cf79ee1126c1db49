// The large display window: its look, its texts, and leaving it from the keyboard.
#include "link_ui/only_display.h"
#include "platform/resources.h"
#include "state/state.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LargeDisplay : public ::testing::Test {
protected:
    void SetUp() override { state::resetAll(); }
    void TearDown() override
    {
        only_displayForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state::resetAll();
    }
};

} // namespace

TEST_F(LargeDisplay, LooksAsDesignedWithTheCaptionsOfTheLanguage)
{
    // Looking for a visible window creates none.
    EXPECT_EQ(visibleOnlyDisplayLabel(), nullptr);
    EXPECT_FALSE(only_displayForm().loaded());

    state::shell().Offset_Lingua = 0;
    only_display &w = only_displayForm().get();
    EXPECT_EQ(w.Command1->Caption(), platform::LoadResString(63));
    EXPECT_EQ(w.Label2->Caption(), platform::LoadResString(103));
    EXPECT_EQ(w.Caption(), QStringLiteral("Display"));
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.Label1->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(w.Label1->font().bold());
    EXPECT_DOUBLE_EQ(w.Label1->font().pointSizeF(), 99.75);
    EXPECT_DOUBLE_EQ(w.Label2->font().pointSizeF(), 48);
    EXPECT_EQ(w.Label1->BackColor(), 0xC0C000u);
    EXPECT_EQ(w.Label2->BackColor(), 0x0000FFu);
    EXPECT_EQ(w.Label2->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(visibleOnlyDisplayLabel(), nullptr);

    // A new window after an unload takes the texts of the language now in use.
    only_displayForm().unload();
    state::shell().Offset_Lingua = 300;
    only_display &english = only_displayForm().get();
    EXPECT_EQ(english.Command1->Caption(), platform::LoadResString(363));
    EXPECT_EQ(english.Label2->Caption(), platform::LoadResString(403));
}

// From the keyboard: Return on the focused Exit button and Escape anywhere in the window both
// leave it as the button does, hidden and still loaded with its last value.
TEST_F(LargeDisplay, ReturnOnExitAndEscapeHideIt)
{
    only_display &w = only_displayForm().get();
    w.Label1->setCaption(QStringLiteral("12.5"));
    // The offscreen platform does not activate a window shown again: the test does.
    const auto showActive = [&w] {
        w.Show();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w);
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        ASSERT_TRUE(showActive());
        ASSERT_TRUE(w.Command1->hasFocus()); // the window's one Tab stop
        QTest::keyClick(w.Command1, key);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(only_displayForm().loaded());
        EXPECT_EQ(only_displayForm().get().Label1->Caption(), QStringLiteral("12.5"));
    }
    // Space presses it too, as it always did.
    ASSERT_TRUE(showActive());
    QTest::keyClick(w.Command1, Qt::Key_Space);
    EXPECT_FALSE(w.isVisible());
}

// Shown, the window is maximised, covering the screen's free area, and takes the keyboard, at
// every showing (where no window manager maximises it, it is given that area itself).
TEST_F(LargeDisplay, CoversTheScreenAndTakesTheKeyboardAtEveryShowing)
{
    only_display &w = only_displayForm().get();
    ASSERT_NE(w.screen(), nullptr);
    const QRect free = w.screen()->availableGeometry();
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        w.Show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w.frameGeometry(), free);
        w.Command1->press();
        EXPECT_FALSE(w.isVisible());
    }
}
