// The measured value label: the first value of a measurement uncovers the window, a click
// opens the large display.
#include "link_ui/only_display.h"
#include "program_fixture.h"
#include "state/window_calls.h"

class DisplayHandlers : public LoadedProgramFixture {
protected:
    void SetUp() override
    {
        LoadedProgramFixture::SetUp();
        window_registry::mainWindow().fullscreen = &fullscreen;
        state::windowCalls().hideVideo = [this] { ++videoHidden; };
        // As Start leaves them for a measurement: Stop, the menu item and the toolbar disabled.
        p->Command3->setEnabled(false);
        main.stoppa.setEnabled(false);
        main.Toolbar1.setEnabled(false);
        main.Toolbar1.setButtonEnabled(QStringLiteral("txrx"), false);
        fullscreen.setEnabled(false);
    }
    void TearDown() override
    {
        state::windowCalls().hideVideo = nullptr;
        only_displayForm().unload();
        LoadedProgramFixture::TearDown();
    }

    platform::MenuItem fullscreen{QStringLiteral("Full screen")};
    int videoHidden = 0;
};

TEST_F(DisplayHandlers, FirstValueUncoversTheWindowLaterValuesDoNot)
{
    p->display->setCaption(QStringLiteral("12.5  °C"));
    EXPECT_TRUE(p->Command3->isEnabled());
    EXPECT_EQ(videoHidden, 1);
    EXPECT_TRUE(main.stoppa.isEnabled());
    EXPECT_TRUE(main.Toolbar1.isEnabled());
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("txrx")));
    EXPECT_TRUE(fullscreen.isEnabled());

    // A later value only enables "txrx" and the full-screen item again.
    main.Toolbar1.setButtonEnabled(QStringLiteral("start"), true);
    main.Toolbar1.setButtonEnabled(QStringLiteral("txrx"), false);
    fullscreen.setEnabled(false);
    main.stoppa.setEnabled(false);
    p->display->setCaption(QStringLiteral("12.6  °C"));
    EXPECT_EQ(videoHidden, 1);
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_FALSE(main.stoppa.isEnabled());
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("txrx")));
    EXPECT_TRUE(fullscreen.isEnabled());

    // Emptied at the end: the full-screen item goes, "txrx" keeps its state.
    p->display->setCaption(QString());
    EXPECT_FALSE(fullscreen.isEnabled());
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("txrx")));
    EXPECT_EQ(videoHidden, 1);
}

TEST_F(DisplayHandlers, ClickOpensTheLargeDisplayOnlyWithAValue)
{
    p->display_Click();
    EXPECT_FALSE(only_displayForm().loaded());

    p->display->setCaption(QStringLiteral("50.00  °C"));
    p->display_Click();
    only_display *big = only_displayForm().peek();
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->isVisible());
    EXPECT_FALSE(big->isModal());
    EXPECT_TRUE(big->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(visibleOnlyDisplayLabel(), big->Label1);

    // Its button hides it; the next click shows the same window again.
    big->Command1->press();
    EXPECT_FALSE(big->isVisible());
    EXPECT_EQ(visibleOnlyDisplayLabel(), nullptr);
    p->display_Click();
    EXPECT_EQ(only_displayForm().peek(), big);
    EXPECT_TRUE(big->isVisible());
}
