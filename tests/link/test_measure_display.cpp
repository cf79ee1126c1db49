// The large display window.
#include "link_ui/only_display.h"
#include "platform/resources.h"
#include "state/state.h"

#include <QCoreApplication>
#include <QEvent>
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
