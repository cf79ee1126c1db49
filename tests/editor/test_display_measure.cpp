// A measurement shown in the programming window: the first value uncovers it, Stop ends the
// run, and a stream that stops for good leaves the window not connected.
#include "link/measurement.h"
#include "link_ui/window_views.h"
#include "program_fixture.h"
#include "state/window_calls.h"

#include <functional>

// Runs Ciclo_Misura against a plugged-in transmitter with a fake clock, counting hideVideo calls.
class DisplayMeasure : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The current folder moves to the fixture's folder for the test, and TearDown puts the
        // previous one back.
        previousFolder = platform::currentFolder();
        platform::setCurrentFolder(folder.path());
        window_registry::mainWindow().fullscreen = &fullscreen;
        state::windowCalls().hideVideo = [this] { ++videoHidden; };
        // The clock returns 0, 1, 2 and so on in turn. From the second reading on, it first calls
        // onPass with the count so far, which lets a test act at a given pass.
        setMeasureClock([this] {
            if (clockCalls > 0 && onPass)
                onPass(clockCalls);
            return int64_t(clockCalls++);
        });
    }
    void TearDown() override
    {
        setMeasureClock(nullptr);
        state::windowCalls().hideVideo = nullptr;
        platform::setCurrentFolder(previousFolder);
        ProgramFixture::TearDown();
    }

    // A connected window, left as Start leaves it for a measurement.
    Program &startMeasuring()
    {
        plugTransmitter({4, 10, 0, 0});
        transmitter.setStreamRate(25);
        Program &p = load();
        EXPECT_TRUE(state::link().Connesso);
        // Start, Stop, the stop menu item and the toolbar begin disabled, so the checks show what
        // the first value enables.
        p.Command1->setEnabled(false);
        p.Command3->setEnabled(false);
        main.stoppa.setEnabled(false);
        main.Toolbar1.setEnabled(false);
        return p;
    }

    QString previousFolder;
    platform::MenuItem fullscreen{QStringLiteral("Full screen")};
    int videoHidden = 0;
    int clockCalls = 0;
    std::function<void(int)> onPass;
};

TEST_F(DisplayMeasure, FirstValueUncoversTheWindowAndStopEndsTheRun)
{
    Program &p = startMeasuring();
    state::editor().Unita_Display = QStringLiteral("  °F");
    bool stopUsable = false;
    // At the third pass the test records whether Stop and the toolbar are already enabled, then
    // presses Stop; the cycle then returns 1.
    onPass = [&](int n) {
        if (n == 3) {
            stopUsable = p.Command3->isEnabled() && main.Toolbar1.isEnabled();
            p.Command3->press();
        }
    };

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), 1);

    EXPECT_TRUE(stopUsable);
    EXPECT_EQ(videoHidden, 1);
    EXPECT_TRUE(main.stoppa.isEnabled());
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("txrx")));
    EXPECT_TRUE(fullscreen.isEnabled());
    EXPECT_TRUE(p.display->Caption().endsWith(QStringLiteral("  °F")));
    EXPECT_EQ(p.Label5->Caption(), en(109));
    // The progress bar is left at 0.00001, compared as float.
    EXPECT_FLOAT_EQ(float(p.ProgressBar1->Value()), 0.00001f);
    EXPECT_EQ(p.Label19->BackColor(), 0xE0E0E0u);
    EXPECT_EQ(p.Label20->BackColor(), 0xE0E0E0u);
    EXPECT_TRUE(state::link().Connesso);
    // The last command byte sent is frames::SM.
    EXPECT_EQ(commandBytes().back(), frames::SM);
}

TEST_F(DisplayMeasure, StreamThatStopsForGoodLeavesTheWindowNotConnected)
{
    Program &p = startMeasuring();
    // From the second pass the transmitter stops answering; the dialog about it is answered
    // Cancel, and the cycle returns -1.
    onPass = [&](int n) {
        if (n == 2)
            transmitter.setSilent(true);
    };
    dialogs->answer(platform::AnswerCancel);

    EXPECT_EQ(Ciclo_Misura(windowMeasureView()), -1);

    // The window then shows the not-connected texts, and among the checked commands only Connect
    // stays enabled.
    EXPECT_FALSE(state::link().Connesso);
    EXPECT_EQ(p.txtMod->Text(), en(84));
    EXPECT_EQ(p.RichTextBox1->Text(), en(115));
    EXPECT_FALSE(p.Command1->isEnabled());
    EXPECT_FALSE(p.Command3->isEnabled());
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));
}
