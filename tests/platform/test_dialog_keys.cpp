// The keys of a dialog: Return presses the focused button or the window's default button,
// Escape its cancel button or closes it; a box that takes Return keeps it; a window that did
// not ask leaves both keys alone, and one inside another window takes those of its own buttons.
// The tab strip changes its tab from the keyboard.
#include "platform/controls.h"
#include "platform/forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

class KeyDialog : public Form {
public:
    KeyDialog()
    {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{box, keeper, option, other, ok, cancel})
            layout->addWidget(w);
        box->LostFocus = [this] {
            log.push_back("box lost focus");
            if (takeFocusBack)
                box->selectAllAndFocus();
        };
        connect(keeper, &QLineEdit::returnPressed, this, [this] { log.push_back("keeper return"); });
        keeper->setKeepsReturn(true);
        ok->Click = [this] { log.push_back("ok"); };
        cancel->Click = [this] { log.push_back("cancel"); };
        other->Click = [this] { log.push_back("other"); };
    }
    void Form_Unload() override { log.push_back("unloaded"); }

    TextBox *box = new TextBox(this);
    TextBox *keeper = new TextBox(this);
    OptionButton *option = new OptionButton(QStringLiteral("Max"), this);
    CommandButton *other = new CommandButton(QStringLiteral("Other"), this);
    CommandButton *ok = new CommandButton(QStringLiteral("OK"), this);
    CommandButton *cancel = new CommandButton(QStringLiteral("Cancel"), this);
    std::vector<std::string> log;
    bool takeFocusBack = false;
};

using Log = std::vector<std::string>;

// Shows the window active with the focus on `focus`, then presses `key` there.
void press(KeyDialog &d, QWidget *focus, Qt::Key key)
{
    if (!d.isVisible()) {
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    focus->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(focus->hasFocus());
    d.log.clear();
    QTest::keyClick(focus, key);
}

// A window around a KeyDialog placed inside it, recording the keys that reach it.
struct AroundWindow : QWidget {
    AroundWindow()
    {
        inner->setParent(this, Qt::Widget);
        (new QVBoxLayout(this))->addWidget(inner);
    }
    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
    void keyPressEvent(QKeyEvent *event) override { keys.push_back(event->key()); }
    KeyDialog *inner = new KeyDialog;
    std::vector<int> keys;
};

} // namespace

TEST(DialogKeys, ReturnAndEscapeFromEachKindOfControl)
{
    KeyDialog d;
    d.useDialogKeys(d.ok, d.cancel);
    struct Case {
        const char *name;
        QWidget *focus;
        Qt::Key key;
        Log expected;
    };
    const Case cases[] = {
        // The box loses the focus to OK first, as a click on OK would take it.
        {"Return in a text box", d.box, Qt::Key_Return, {"box lost focus", "ok"}},
        {"Enter in a text box", d.box, Qt::Key_Enter, {"box lost focus", "ok"}},
        {"Return on an option button", d.option, Qt::Key_Return, {"ok"}},
        {"Return on another button", d.other, Qt::Key_Return, {"other"}},
        {"Return on Cancel", d.cancel, Qt::Key_Return, {"cancel"}},
        {"Return in a box that takes it", d.keeper, Qt::Key_Return, {"keeper return"}},
        {"Escape in a text box", d.box, Qt::Key_Escape, {"box lost focus", "cancel"}},
        {"Escape on OK", d.ok, Qt::Key_Escape, {"cancel"}},
        {"Escape in a box that takes Return", d.keeper, Qt::Key_Escape, {"cancel"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        press(d, c.focus, c.key);
        EXPECT_EQ(d.log, c.expected);
        EXPECT_TRUE(d.isVisible());
    }
}

TEST(DialogKeys, AHiddenOrDisabledButtonIsNotPressed)
{
    KeyDialog d;
    d.useDialogKeys(d.ok, d.cancel);
    d.ok->setEnabled(false);
    d.cancel->hide();
    press(d, d.box, Qt::Key_Return);
    EXPECT_EQ(d.log, Log{});
    press(d, d.box, Qt::Key_Escape);
    EXPECT_EQ(d.log, Log{});
    EXPECT_TRUE(d.box->hasFocus());
}

TEST(DialogKeys, ALostFocusThatTakesTheFocusBackKeepsTheButtonFromActing)
{
    KeyDialog d;
    d.useDialogKeys(d.ok, d.cancel);
    d.takeFocusBack = true;
    press(d, d.box, Qt::Key_Return);
    EXPECT_EQ(d.log, Log{"box lost focus"});
    EXPECT_TRUE(d.box->hasFocus());
}

TEST(DialogKeys, EscapeClosesAWindowWithoutCancelButtonAsItsCloseBox)
{
    FormInstance<KeyDialog> window;
    KeyDialog &d = window.get();
    d.useDialogKeys(nullptr, nullptr);
    press(d, d.box, Qt::Key_Return);
    EXPECT_EQ(d.log, Log{}); // no default button
    EXPECT_TRUE(window.loaded());
    press(window.get(), window.get().other, Qt::Key_Escape);
    EXPECT_FALSE(window.loaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Windows that do not ask keep both keys for their controls and the window around them.
// Return presses the focused button, so a dialog shows which one it is from its first showing,
// before any Tab; a window that did not ask shows the focus as the desktop does, after a Tab.
TEST(DialogKeys, TheFocusedButtonShowsFromTheFirstShowing)
{
    const auto focusShows = [](bool dialogKeys) {
        KeyDialog d;
        if (dialogKeys)
            d.useDialogKeys(d.ok, d.cancel);
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        d.box->setFocus(Qt::OtherFocusReason);
        const QImage idle = d.ok->grab().toImage();
        d.ok->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(d.ok->hasFocus());
        return d.ok->grab().toImage() != idle;
    };
    EXPECT_TRUE(focusShows(true));
    EXPECT_FALSE(focusShows(false));
}

TEST(DialogKeys, AWindowThatDidNotAskPassesTheKeysOn)
{
    AroundWindow outer;
    KeyDialog *d = outer.inner;
    ASSERT_TRUE(outer.showActive());
    for (QWidget *focus : std::initializer_list<QWidget *>{d->box, d->other}) {
        focus->setFocus(Qt::OtherFocusReason);
        d->log.clear();
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_EQ(d->log, Log{});
    }
    EXPECT_EQ(outer.keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Escape}));
}

// A window placed inside another (as the programming window is) that asked for the keys:
// Return presses its own focused button; with its default and cancel buttons hidden, Return
// elsewhere and Escape go on to the window around it.
TEST(DialogKeys, AWindowInsideAnotherPressesItsOwnFocusedButton)
{
    AroundWindow outer;
    KeyDialog *d = outer.inner;
    d->useDialogKeys(d->ok, d->cancel);
    d->ok->hide();
    d->cancel->hide();
    ASSERT_TRUE(outer.showActive());
    struct Case {
        const char *name;
        QWidget *focus;
        Qt::Key key;
        Log expected;
        std::vector<int> passedOn;
    };
    const Case cases[] = {
        {"Return on its button", d->other, Qt::Key_Return, {"other"}, {}},
        {"Enter on its button", d->other, Qt::Key_Enter, {"other"}, {}},
        {"Return in a box, no default shown", d->box, Qt::Key_Return, {}, {Qt::Key_Return}},
        {"Escape, no cancel shown", d->other, Qt::Key_Escape, {}, {Qt::Key_Escape}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(c.focus->hasFocus());
        d->log.clear();
        outer.keys.clear();
        QTest::keyClick(c.focus, c.key);
        EXPECT_EQ(d->log, c.expected);
        EXPECT_EQ(outer.keys, c.passedOn);
    }
    // Shown again, they take the keys as in a dialog of its own.
    d->ok->show();
    d->cancel->show();
    d->option->setFocus(Qt::OtherFocusReason);
    d->log.clear();
    QTest::keyClick(d->option, Qt::Key_Return);
    QTest::keyClick(d->option, Qt::Key_Escape);
    EXPECT_EQ(d->log, (Log{"ok", "cancel"}));
}

// Buttons kept to a group for Return (the guide's panel in the programming window): while the
// default button shows, Return on a button outside the group presses the default button,
// Return on one inside presses that one, and Space presses the focused button wherever it is;
// with the default button hidden, Return presses the focused button as before.
TEST(DialogKeys, ReturnPressesOnlyTheGroupsFocusedButtons)
{
    KeyDialog d;
    d.useDialogKeys(d.ok, d.cancel);
    auto *group = new QWidget(&d);
    auto *row = new QVBoxLayout(group);
    d.layout()->addWidget(group);
    row->addWidget(d.ok);
    row->addWidget(d.cancel);
    d.pressFocusedButtonsOnlyIn(group);
    struct Case {
        const char *name;
        QWidget *focus;
        Qt::Key key;
        bool defaultShown;
        Log expected;
    };
    const Case cases[] = {
        {"Return on a button outside", d.other, Qt::Key_Return, true, {"ok"}},
        {"Enter on a button outside", d.other, Qt::Key_Enter, true, {"ok"}},
        {"Space on a button outside", d.other, Qt::Key_Space, true, {"other"}},
        {"Return on Cancel, inside", d.cancel, Qt::Key_Return, true, {"cancel"}},
        {"Return on OK, inside", d.ok, Qt::Key_Return, true, {"ok"}},
        {"Return in a box", d.box, Qt::Key_Return, true, {"box lost focus", "ok"}},
        {"Return outside, the group hidden", d.other, Qt::Key_Return, false, {"other"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        group->setVisible(c.defaultShown);
        press(d, c.focus, c.key);
        EXPECT_EQ(d.log, c.expected);
    }
}

TEST(TabStrip, TheArrowKeysPickATabAndRunClick)
{
    QWidget window;
    auto *strip = new TabStrip(&window);
    strip->addTab(QStringLiteral("Sensor"));
    strip->addTab(QStringLiteral("Junction"));
    std::vector<int> clicks;
    strip->Click = [&](int index) { clicks.push_back(index); };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    strip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_EQ(strip->SelectedIndex(), 1);
    // Past the last tab nothing moves, so nothing runs.
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Left);
    EXPECT_EQ(strip->SelectedIndex(), 0);
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
    // Code selecting a tab runs Click once.
    strip->setSelectedIndex(1);
    EXPECT_EQ(clicks, (std::vector<int>{1, 0, 1}));
}
