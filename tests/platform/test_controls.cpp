#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/pictures.h"
#include "platform/run_time_error.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;

TEST(ComboList, SettingIndexFromCodeRunsClickEvenForTheSameEntry)
{
    ComboList list;
    list.AddItem("K");
    list.AddItem("J");
    int clicks = 0;
    int seen = -2;
    list.Click = [&] {
        ++clicks;
        seen = list.ListIndex();
    };
    list.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, 1); // the handler sees the new index
    list.setListIndex(1);
    EXPECT_EQ(clicks, 2);
    list.setListIndex(-1);
    EXPECT_EQ(clicks, 2);
    EXPECT_THROW(list.setListIndex(2), RunTimeError);
}

TEST(ComboList, SettingTextSelectsTheEntryOrNone)
{
    ComboList list;
    for (auto t : {"Pt100", "Pt1000", "Ni100"})
        list.AddItem(t);
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    list.setText("Pt1000");
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
    list.setText("Pt1000");
    EXPECT_EQ(clicks, 2);
    list.setText("Cu10");
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 2);
}

TEST(ComboList, AnEntrysNewTextKeepsTheSelectionAndRunsNoClick)
{
    ComboList list;
    for (auto t : {"Termocoppia", "RTD", "Tensione"})
        list.AddItem(t);
    list.setListIndex(2);
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    list.setList(2, "Voltage");
    list.setList(0, "Thermocouple");
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(list.Text(), "Voltage");
    EXPECT_EQ(list.List(0), "Thermocouple");
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(clicks, 0);
    EXPECT_THROW(list.setList(3, "Current"), RunTimeError);
}

TEST(ListBox, SameFiringRulesAsTheDropDown)
{
    ListBox list;
    list.AddItem("COM 1");
    list.AddItem("COM 3");
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    list.setListIndex(0);
    list.setListIndex(0);
    list.setText("COM 3");
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(list.Text(), "COM 3");
}

TEST(CheckBox, ClickRunsOnAChangeOfValueOnly)
{
    CheckBox box;
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    box.setValue(0);
    EXPECT_EQ(clicks, 0);
    box.setValue(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box.Value(), 1);
    box.setValue(1);
    EXPECT_EQ(clicks, 1);
    box.setValue(0);
    EXPECT_EQ(clicks, 2);
    EXPECT_THROW(box.setValue(3), RunTimeError);
}

TEST(CheckBox, AUserClickTogglesAndRunsClick)
{
    CheckBox box("Filter");
    box.resize(100, 20);
    box.show();
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST(OptionArray, SettingAButtonClearsTheOthersAndRunsClickWithItsIndex)
{
    QWidget parent;
    OptionArray modo(2, &parent);
    std::vector<int> clicks;
    modo.Click = [&](int i) { clicks.push_back(i); };
    modo[1]->setValue(true);
    modo[0]->setValue(true);
    EXPECT_EQ(modo.selected(), 0);
    EXPECT_FALSE(modo[1]->Value());
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
}

TEST(TextBox, ChangeRunsWhenTheTextChanges)
{
    TextBox box;
    int changes = 0;
    box.Change = [&] { ++changes; };
    box.setText("12");
    box.setText("12");
    EXPECT_EQ(changes, 1);
    box.setText("");
    EXPECT_EQ(changes, 2);
}

TEST(TextBox, KeyPressFiltersCharactersButLetsEditingKeysThrough)
{
    TextBox box;
    box.show();
    box.KeyPress = [](int &key) {
        if (!(key >= '0' && key <= '9'))
            key = 0;
    };
    QTest::keyClicks(&box, "1a2");
    EXPECT_EQ(box.Text(), "12");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "1");
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClicks(&box, "9");
    EXPECT_EQ(box.Text(), "91");
    // A filter may also replace the character.
    box.KeyPress = [](int &key) {
        if (key == ',')
            key = '.';
    };
    box.setText("");
    box.typeText("1,5");
    EXPECT_EQ(box.Text(), "1.5");
}

TEST(TextBox, SelectAllAndFocusSelectsTheWholeText)
{
    QWidget window;
    auto *box = new TextBox(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setText("12,5");
    box->selectAllAndFocus();
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 4);
}

TEST(ProgressBar, RefusesAValueOutsideItsRangeAndKeepsItsValue)
{
    ProgressBar bar;
    bar.setMax(26);
    bar.setMin(0.0001);
    bar.setValue(0.0001);
    bar.setValue(13.5);
    EXPECT_DOUBLE_EQ(bar.Value(), 13.5);
    try {
        bar.setValue(26.5);
        ADD_FAILURE() << "no error";
    } catch (const RunTimeError &e) {
        EXPECT_EQ(e.number(), errInvalidProperty);
    }
    EXPECT_THROW(bar.setValue(0), RunTimeError);
    EXPECT_DOUBLE_EQ(bar.Value(), 13.5);
    // Ends are inside the range.
    bar.setValue(26);
    EXPECT_DOUBLE_EQ(bar.Value(), 26);
    // Single precision: the double 0.00001 is the single 0.00001.
    bar.setMin(0.00001);
    EXPECT_NO_THROW(bar.setValue(float(0.00001)));
    EXPECT_NO_THROW(bar.setValue(0.00001));
}

TEST(Slider, ChangeRunsWhenCodeMovesIt)
{
    Slider slider;
    slider.setMin(-50);
    slider.setMax(50);
    int changes = 0;
    slider.Change = [&] { ++changes; };
    slider.setValue(10);
    slider.setValue(10);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(slider.setValue(51), RunTimeError);
}

TEST(Label, ChangeRunsWhenCodeSetsANewCaption)
{
    Label display;
    int changes = 0;
    display.Change = [&] { ++changes; };
    display.setCaption("12.5  °C");
    display.setCaption("12.5  °C");
    display.setCaption("");
    EXPECT_EQ(changes, 2);
}

TEST(Timer, FiresRepeatedlyWhileEnabledAndStopsWhenDisabled)
{
    Timer timer;
    int ticks = 0;
    timer.Tick = [&] {
        if (++ticks == 3)
            timer.setEnabled(false);
    };
    timer.setInterval(5);
    timer.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    // Nothing more happens: a timer left running at 5 ms would tick again within one interval,
    // and 50 ms are ten of them.
    QTest::qWait(50);
    EXPECT_EQ(ticks, 3);
    // Interval 0 keeps it off even when enabled; at 5 ms it would have ticked within 50 ms.
    timer.setInterval(0);
    timer.setEnabled(true);
    QTest::qWait(50);
    EXPECT_EQ(ticks, 3);
}

namespace {
class SampleForm : public Form {
public:
    static int loads;
    static int unloads;
    void Form_Load() override { ++loads; }
    void Form_Unload() override { ++unloads; }
};
int SampleForm::loads = 0;
int SampleForm::unloads = 0;
} // namespace

TEST(Forms, LoadAtFirstAccessUnloadAndCreateAfresh)
{
    SampleForm::loads = SampleForm::unloads = 0;
    FormInstance<SampleForm> window;
    EXPECT_FALSE(window.loaded());
    SampleForm *first = &window.get();
    window.get();
    EXPECT_EQ(SampleForm::loads, 1);
    window.unload();
    EXPECT_EQ(SampleForm::unloads, 1);
    EXPECT_FALSE(window.loaded());
    SampleForm *second = &window.get();
    EXPECT_EQ(SampleForm::loads, 2);
    EXPECT_NE(first, second);
    window.unload();
    QApplication::processEvents();
}

TEST(Forms, ModalShowingEndsWhenTheWindowHidesOrUnloads)
{
    FormInstance<SampleForm> window;
    int shown = 0;
    Form::onModalShown = [&](Form &f) {
        ++shown;
        if (shown == 1)
            f.Hide();
        else
            window.unload();
    };
    window->ShowModal();
    EXPECT_TRUE(window.loaded());
    window->ShowModal();
    EXPECT_FALSE(window.loaded());
    EXPECT_EQ(shown, 2);
    Form::onModalShown = nullptr;
    QApplication::processEvents();
}

TEST(TextBox, FocusEventsRunOnlyWhenTheFocusMovesBetweenControls)
{
    QWidget window;
    auto *a = new TextBox(&window);
    auto *b = new TextBox(&window);
    a->move(0, 0);
    b->move(0, 30);
    QWidget other;
    window.show();
    other.show();
    QApplication::setActiveWindow(&window);
    a->SetFocus();
    int lost = 0, got = 0;
    a->LostFocus = [&] { ++lost; };
    b->GotFocus = [&] { ++got; };
    b->SetFocus();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(got, 1);
    // Another window taking the activation and giving it back is no move.
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(got, 1);
    b->LostFocus = [&] { ++lost; };
    window.hide();
    EXPECT_EQ(lost, 1);
}

TEST(MultiText, ReadsBackExactlyWhatCodeSet)
{
    MultiText box;
    int changes = 0;
    box.Change = [&] { ++changes; };
    box.setText("K 0..1200\r\n( VerSW : 4/10/0/0 )");
    EXPECT_EQ(box.Text(), "K 0..1200\r\n( VerSW : 4/10/0/0 )");
    EXPECT_EQ(box.toPlainText(), "K 0..1200\n( VerSW : 4/10/0/0 )");
    box.setText("K 0..1200\r\n( VerSW : 4/10/0/0 )");
    EXPECT_EQ(changes, 1);
}

TEST(ComboList, ATypedTextThatIsNoEntrySelectsNone)
{
    ComboList list;
    list.setEditable(true);
    list.AddItem("None");
    list.AddItem("Max");
    list.setListIndex(1);
    EXPECT_EQ(list.ListIndex(), 1);
    list.setEditText("Mid");
    EXPECT_EQ(list.ListIndex(), -1);
    list.setEditText("Max");
    EXPECT_EQ(list.ListIndex(), 1);
}

// Tab and Shift+Tab leave a multi-line box for the controls around it, editable or locked, and
// type nothing into it.
class MultiTextTab : public ::testing::TestWithParam<bool> {};

TEST_P(MultiTextTab, MovesTheFocusAndLeavesTheTextAsItWas)
{
    QWidget window;
    auto *before = new CommandButton(QStringLiteral("OK"), &window);
    auto *box = new MultiText(&window);
    auto *after = new ComboList(&window);
    before->move(0, 0);
    box->move(0, 30);
    after->move(0, 130);
    box->setLocked(GetParam());
    box->setText(QStringLiteral("Speed 9600\r\nBits 8"));
    window.show();
    QApplication::setActiveWindow(&window);

    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());

    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());

    EXPECT_EQ(box->Text(), QStringLiteral("Speed 9600\r\nBits 8"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Speed 9600\nBits 8"));
}

INSTANTIATE_TEST_SUITE_P(EditableAndLocked, MultiTextTab, ::testing::Values(false, true));

namespace {

// Relative luminance and contrast ratio of sRGB colours, as the accessibility guidelines
// define them.
double luminance(QColor c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(Look, ContrastFormulaMatchesTheGuidelinesExtremes)
{
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
}

// A disabled caption drawn on the program's greys (the main window's C0C0C0, a frame on it)
// stands out from its background by at least 3:1, and is still lighter than an enabled one.
TEST(Look, DisabledCaptionsStayReadableOnTheWindowGrey)
{
    setUpLook();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        SCOPED_TRACE(int(role));
        const QColor disabled = QApplication::palette().color(QPalette::Disabled, role);
        EXPECT_GE(contrast(disabled, rgbColor(0xC0C0C0)), 3.0);
        EXPECT_GE(contrast(disabled, QApplication::palette().color(QPalette::Active, QPalette::Window)), 3.0);
        EXPECT_GT(luminance(disabled), luminance(QApplication::palette().color(QPalette::Active, role)));
    }

    // As drawn: a disabled option button in a frame on a window painted C0C0C0, the way the
    // programming window sits in the main window.
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette grey = window.palette();
    grey.setColor(QPalette::Window, rgbColor(0xC0C0C0));
    window.setPalette(grey);
    auto *frame = new Frame(QString(), &window);
    frame->setGeometry(0, 0, 240, 60);
    auto *option = new OptionButton(QStringLiteral("Programming"), frame);
    option->setGeometry(10, 15, 200, 30);
    option->setEnabled(false);
    window.resize(240, 60);
    window.show();
    const QImage image = option->grab().toImage();
    const QColor background = image.pixelColor(image.width() - 2, image.height() / 2);
    // The caption's darkest pixels, right of the indicator.
    QColor darkest = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 4; x < image.width(); ++x)
            if (luminance(image.pixelColor(x, y)) < luminance(darkest))
                darkest = image.pixelColor(x, y);
    EXPECT_GE(contrast(darkest, background), 3.0)
        << darkest.name().toStdString() << " on " << background.name().toStdString();
}

// ---- The keyboard's focus and the menu bar's keys ----

namespace {

struct ButtonShots {
    QImage unfocused, byMouse, byTab;
};

// A button with the Start picture and that face, as `style` draws it (the application's
// style when null): before it has the focus, focused as a click focuses it, then reached by
// Tab from the box before it.
ButtonShots buttonShots(unsigned face, QStyle *style)
{
    ButtonShots shots;
    QWidget window;
    auto *box = new TextBox(&window);
    box->setGeometry(4, 4, 80, 24);
    auto *button = new CommandButton(QString(), &window);
    button->setIcon(resourceIcon(28));
    button->setIconSize(QSize(32, 32));
    button->setGeometry(4, 34, 44, 38);
    if (style)
        button->setStyle(style);
    button->setBackColor(face);
    window.resize(100, 80);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus(Qt::MouseFocusReason);
    shots.unfocused = button->grab().toImage();
    button->setFocus(Qt::MouseFocusReason);
    shots.byMouse = button->grab().toImage();
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus());
    shots.byTab = button->grab().toImage();
    return shots;
}

// The pixels one inside the button's edge, corners left out.
std::vector<QPoint> ringPixels(QSize size)
{
    std::vector<QPoint> ring;
    for (int x = 3; x < size.width() - 3; ++x)
        ring.insert(ring.end(), {QPoint(x, 1), QPoint(x, size.height() - 2)});
    for (int y = 3; y < size.height() - 3; ++y)
        ring.insert(ring.end(), {QPoint(1, y), QPoint(size.width() - 2, y)});
    return ring;
}

// The least contrast, over the ring, between the button reached by Tab and the button idle.
double weakestRingContrast(const ButtonShots &shots)
{
    double weakest = 21.0;
    for (const QPoint at : ringPixels(shots.byTab.size()))
        weakest = std::min(weakest, contrast(shots.byTab.pixelColor(at), shots.unfocused.pixelColor(at)));
    return weakest;
}

} // namespace

// A button reached by Tab shows a ring that stands out from its face by at least 3:1, on the
// Start and Stop buttons' yellow and cyan as on the plain face. Otherwise the button is drawn
// pixel for pixel as the desktop's style draws it: idle, focused by the mouse, and everywhere
// but the ring when focused by Tab. The desktop's style alone shows no such ring.
TEST(Look, TheKeyboardsFocusShowsOnEveryButtonFace)
{
    setUpLook();
    const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_TRUE(desktop);
    for (const unsigned face : {0xF0F0F0u, 0xFFFF00u, 0x00FFFFu}) {
        SCOPED_TRACE(testing::Message() << std::hex << face);
        const ButtonShots shots = buttonShots(face, nullptr);
        const ButtonShots plain = buttonShots(face, desktop.get());
        EXPECT_GE(weakestRingContrast(shots), 3.0);
        EXPECT_LT(weakestRingContrast(plain), 3.0);

        EXPECT_EQ(shots.unfocused, plain.unfocused);
        EXPECT_EQ(shots.byMouse, plain.byMouse);
        QImage outsideRing = shots.byTab;
        for (const QPoint at : ringPixels(outsideRing.size()))
            outsideRing.setPixelColor(at, plain.byTab.pixelColor(at));
        // The ring's corners too, which the ring's pixels above leave out.
        for (const QPoint at : {QPoint(1, 1), QPoint(1, 2), QPoint(2, 1)})
            for (const QPoint corner : {at, QPoint(outsideRing.width() - 1 - at.x(), at.y()),
                                        QPoint(at.x(), outsideRing.height() - 1 - at.y()),
                                        QPoint(outsideRing.width() - 1 - at.x(), outsideRing.height() - 1 - at.y())})
                outsideRing.setPixelColor(corner, plain.byTab.pixelColor(corner));
        EXPECT_EQ(outsideRing, plain.byTab);
    }
}

// Alt alone takes the menu bar to the keyboard, and its current menu then shows as the open
// one does; a menu under the mouse is drawn as the desktop's style draws it, as idle.
TEST(Look, TheMenuBarShowsWhereTheKeyboardIs)
{
    setUpLook();
    QWidget window;
    auto *box = new TextBox(&window);
    auto *bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
    bar->addMenu(QStringLiteral("Options"))->addAction(QStringLiteral("Language..."));
    bar->setGeometry(0, 0, 200, 24);
    box->setGeometry(4, 30, 80, 24);
    window.resize(200, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus(Qt::MouseFocusReason);
    const QRect file = bar->actionGeometry(bar->actions().at(0));
    const QImage idle = bar->grab(file).toImage();

    const auto moveTo = [](QWidget *w, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };
    moveTo(bar, file.center());
    EXPECT_EQ(bar->activeAction(), bar->actions().at(0));
    EXPECT_EQ(bar->grab(file).toImage(), idle);
    moveTo(bar, QPoint(bar->width() - 2, file.center().y()));

    QTest::keyClick(box, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(bar->hasFocus());
    ASSERT_EQ(bar->activeAction(), bar->actions().at(0));
    const QImage current = bar->grab(file).toImage();
    EXPECT_NE(current, idle);
    QTest::keyClick(bar, Qt::Key_Down); // opens it
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(bar->grab(file).toImage(), current);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(bar->grab(file).toImage(), idle);
}

// ---- Repainting ----

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Shows the widget and lets its first paint pass: on screen, painted once, and no request
// for another paint left in the queue.
void showSettled(QWidget &widget)
{
    PaintCounter first(&widget);
    widget.resize(120, 40);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.paints > 0; }, 5000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct RepaintCase {
    const char *name;
    std::function<QWidget *()> make;
    std::function<void(QWidget *)> setFirst; // the value the widget gets, then again
    std::function<void(QWidget *)> setOther; // a different value
};

void PrintTo(const RepaintCase &c, std::ostream *os)
{
    *os << c.name;
}

class SetterRepaint : public ::testing::TestWithParam<RepaintCase> {};

} // namespace

// The measurement sets the lamps, the trip labels and the captions every pass, mostly to what
// they already show; only a change may cost a paint.
TEST_P(SetterRepaint, TheSameValuePaintsNothingAChangePaints)
{
    const RepaintCase &c = GetParam();
    std::unique_ptr<QWidget> widget(c.make());
    c.setFirst(widget.get());
    showSettled(*widget);
    PaintCounter counter(widget.get());
    c.setFirst(widget.get());
    // Nothing more happens: a repaint asked for is a posted update request, delivered in the
    // first turn of the loop (the change below shows one arriving); 30 ms are many turns.
    QTest::qWait(30);
    EXPECT_EQ(counter.paints, 0);
    c.setOther(widget.get());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 5000));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SetterRepaint,
    ::testing::Values(RepaintCase{"ShapeFill", [] { return new Shape(Shape::Circle); },
                                  [](QWidget *w) { static_cast<Shape *>(w)->setFillColor(0x00FF00); },
                                  [](QWidget *w) { static_cast<Shape *>(w)->setFillColor(0xFF0000); }},
                      RepaintCase{"LabelBackColour", [] { return new Label(QStringLiteral("OUT1")); },
                                  [](QWidget *w) { static_cast<Label *>(w)->setBackColor(0xC0C0C0); },
                                  [](QWidget *w) { static_cast<Label *>(w)->setBackColor(0xFF0000); }},
                      RepaintCase{"LabelCaption", [] { return new Label; },
                                  [](QWidget *w) { static_cast<Label *>(w)->setCaption(QStringLiteral("12.5")); },
                                  [](QWidget *w) { static_cast<Label *>(w)->setCaption(QStringLiteral("12.6")); }},
                      RepaintCase{"CheckBoxCaption", [] { return new CheckBox; },
                                  [](QWidget *w) { static_cast<CheckBox *>(w)->setCaption(QStringLiteral("Lineare")); },
                                  [](QWidget *w) { static_cast<CheckBox *>(w)->setCaption(QStringLiteral("Linear")); }},
                      RepaintCase{
                          "ButtonCaption", [] { return new CommandButton; },
                          [](QWidget *w) { static_cast<CommandButton *>(w)->setCaption(QStringLiteral("Start")); },
                          [](QWidget *w) { static_cast<CommandButton *>(w)->setCaption(QStringLiteral("Stop")); }},
                      RepaintCase{"FrameCaption", [] { return new Frame; },
                                  [](QWidget *w) { static_cast<Frame *>(w)->setCaption(QStringLiteral("Ingresso")); },
                                  [](QWidget *w) { static_cast<Frame *>(w)->setCaption(QStringLiteral("Input")); }}),
    [](const ::testing::TestParamInfo<RepaintCase> &info) { return std::string(info.param.name); });

TEST(Label, TheFirstBackColourFillsEvenWhenItIsTheDefault)
{
    Label label;
    label.setBackColor(label.BackColor());
    EXPECT_TRUE(label.autoFillBackground());
    EXPECT_EQ(label.palette().color(QPalette::Window), rgbColor(label.BackColor()));
}

// The style draws a button's face into Qt's picture cache under a key made of the palette the
// style is handed. A coloured button switched on and off at every job must hand the same
// palette each time, or every paint leaves one more picture behind.
TEST(CommandButton, AColouredFaceIsPaintedFromOnePaletteWhateverItsState)
{
    class PaletteSeen : public QProxyStyle {
    public:
        void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const override
        {
            if (element == PE_PanelButtonCommand)
                keys.insert(option->palette.cacheKey());
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        mutable QSet<qint64> keys;
    };
    auto *style = new PaletteSeen;
    QWidget window;
    window.resize(120, 60);
    auto *button = new CommandButton(QString(), &window);
    button->setStyle(style);
    button->setGeometry(10, 10, 44, 38);
    button->setBackColor(0xFFFF00);
    button->setBackColor(0x00FFFF);
    window.show();
    for (int job = 0; job < 5; ++job) {
        button->setEnabled(false);
        (void)button->grab();
        button->setEnabled(true);
        (void)button->grab();
        button->setBackColor(0x00FFFF);
    }
    EXPECT_EQ(button->BackColor(), 0x00FFFFu);
    EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::Button), rgbColor(0x00FFFF));
    EXPECT_EQ(style->keys.size(), 1);
    delete button;
    delete style;
}

// A read sets the bar for every byte; a bar on screen paints after the burst, not per value,
// and ends up showing the last value.
TEST(ProgressBar, OnScreenPaintsAtTheScreensPaceAndShowsTheLastValue)
{
    ProgressBar bar;
    bar.setMax(26);
    bar.setMin(0.0001);
    showSettled(bar);
    PaintCounter counter(&bar);
    for (int byte = 1; byte <= 26; ++byte) {
        bar.setValue(byte);
        EXPECT_DOUBLE_EQ(bar.Value(), byte);
    }
    EXPECT_EQ(counter.paints, 0); // nothing painted while the values came
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 1; }, 5000));
    EXPECT_EQ(bar.QProgressBar::value(), bar.QProgressBar::maximum());
    // Nothing more happens: the burst asked for one paint at the bar's pace (16 ms); a paint
    // per value would have come with it or one pace later, and 60 ms are several paces.
    QTest::qWait(60);
    EXPECT_LE(counter.paints, 2);
    bar.setValue(13);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.QProgressBar::value() == 5000; }, 5000));
}

TEST(ProgressBar, OffScreenFollowsEveryValueAtOnce)
{
    ProgressBar bar;
    bar.setMax(26);
    bar.setMin(0.0001);
    bar.setValue(26);
    EXPECT_EQ(bar.QProgressBar::value(), bar.QProgressBar::maximum());
}

// A window marked to be centred opens in the middle of its screen at its first showing, at
// the size it has then; a later showing keeps where it was left.
TEST(Form, CentredAtItsFirstShowingOnly)
{
    platform::Form form(nullptr, Qt::Dialog);
    form.setFixedSize(240, 120);
    form.centreOnScreenWhenShown();
    form.show();
    QApplication::processEvents();
    const QRect area = form.screen()->availableGeometry();
    EXPECT_LE(std::abs(form.geometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(form.geometry().center().y() - area.center().y()), 1);

    form.hide();
    form.move(area.topLeft() + QPoint(10, 10));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), area.topLeft() + QPoint(10, 10));

    platform::Form unmarked(nullptr, Qt::Dialog);
    unmarked.setFixedSize(240, 120);
    unmarked.move(area.topLeft());
    unmarked.show();
    QApplication::processEvents();
    EXPECT_EQ(unmarked.pos(), area.topLeft());
}

// Windows are drawn without the X server's shared memory, so no repaint waits for the server;
// a choice made in the environment is kept.
TEST(Display, WindowsAreDrawnWithoutSharedMemoryUnlessTheEnvironmentSaysOtherwise)
{
    const QByteArray before = qgetenv("QT_XCB_NO_MITSHM");
    const bool wasSet = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");

    qunsetenv("QT_XCB_NO_MITSHM");
    setUpDisplay();
    EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("1"));

    qputenv("QT_XCB_NO_MITSHM", "0");
    setUpDisplay();
    EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("0"));

    if (wasSet)
        qputenv("QT_XCB_NO_MITSHM", before);
    else
        qunsetenv("QT_XCB_NO_MITSHM");
}
