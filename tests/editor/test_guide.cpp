// The guided procedure: the steps it shows for each mode and input kind, each step's hint,
// its place beside its control and its focus, the blinking marker, Cancel, a restart, the end
// Start brings, and the keys: Tab to Next and Cancel, Return and Escape.
#include "program_fixture.h"

#include "editor/guide.h"
#include "link_ui/video.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int16_t thermocouple = 0, rtd = 1, potentiometer = 2, voltage = 3, resistance = 4, current = 5;
constexpr unsigned grey = 0xC0C0C0, blue = 0x0000FF;

class Guide : public LoadedProgramFixture {
protected:
    void programMode(int16_t kind)
    {
        p->Modo->at(1)->setValue(true);
        p->Strumento->setListIndex(kind);
    }

    std::vector<int> visibleMarkers() const
    {
        std::vector<int> shown;
        for (int i = 0; i < 14; ++i)
            if (!p->SelWiz[std::size_t(i)]->isHidden())
                shown.push_back(i);
        return shown;
    }

    // Starts the procedure and presses OK until it ends; returns the steps shown.
    std::vector<int> runThrough()
    {
        std::vector<int> steps;
        editor::startGuidedProcedure();
        while (p->OperGuid->isVisible() || !p->OperGuid->isHidden()) {
            steps.push_back(p->Passo_Guida);
            EXPECT_EQ(visibleMarkers(), std::vector<int>{p->Passo_Guida});
            if (steps.size() > 20)
                break;
            p->cmdOK->press();
        }
        return steps;
    }

    void expectIdle() const
    {
        EXPECT_TRUE(p->OperGuid->isHidden());
        EXPECT_FALSE(p->WizTime->Enabled());
        EXPECT_EQ(p->Passo_Guida, 0);
        EXPECT_TRUE(visibleMarkers().empty());
    }
};

std::vector<int> range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

std::vector<int> join(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Guide, StepsShownPerModeAndInputKind)
{
    struct Case {
        const char *name;
        bool measure;
        int16_t kind;
        std::vector<int> steps;
    };
    const std::vector<int> others = join({0, 1}, range(5, 13));
    const Case cases[] = {
        {"measure mode", true, thermocouple, {0, 13}},
        {"thermocouple", false, thermocouple, range(0, 13)},
        {"RTD", false, rtd, join({0, 1, 2}, range(4, 13))},
        {"potentiometer", false, potentiometer, others},
        {"voltage", false, voltage, others},
        {"resistance", false, resistance, others},
        {"current", false, current, others},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p->Strumento->setListIndex(c.kind);
        p->Modo->at(c.measure ? 0 : 1)->setValue(true);
        EXPECT_EQ(runThrough(), c.steps);
        expectIdle();
    }
}

// Rectangle of a control in the window's own coordinates.
QRect placeIn(const QWidget *window, const QWidget *w)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// What of a control shows: a label's text, a check or option button's box and caption, in
// the room the layout gives it, placed by its alignment; any other control whole.
QRect shownIn(const QWidget *window, const QWidget *w)
{
    const QRect r = placeIn(window, w);
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    if (auto *label = qobject_cast<const QLabel *>(w))
        align = label->alignment();
    else if (!qobject_cast<const QCheckBox *>(w) && !qobject_cast<const QRadioButton *>(w))
        return r;
    const QSize used = w->sizeHint().boundedTo(r.size());
    const int x = (align & Qt::AlignRight)     ? r.right() + 1 - used.width()
                  : (align & Qt::AlignHCenter) ? r.left() + (r.width() - used.width()) / 2
                                               : r.left();
    const int y = (align & Qt::AlignTop)      ? r.top()
                  : (align & Qt::AlignBottom) ? r.bottom() + 1 - used.height()
                                              : r.top() + (r.height() - used.height()) / 2;
    return QRect(QPoint(x, y), used);
}

// Gap between two rectangles that do not meet: the larger of the horizontal and vertical gaps.
int gapBetween(const QRect &a, const QRect &b)
{
    const int dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return std::max(dx, dy);
}

struct Shown {
    std::string name;
    QRect rect;
};

// Every control of the window the user sees, the hint panel and the markers aside; a list, a
// range control and a text area count as one control.
std::vector<std::pair<const QWidget *, QRect>> userControls(Program *p)
{
    std::vector<std::pair<const QWidget *, QRect>> out;
    for (const QWidget *w : p->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(p) || w == p->OperGuid || p->OperGuid->isAncestorOf(w))
            continue;
        if (std::find(p->SelWiz.begin(), p->SelWiz.end(), w) != p->SelWiz.end())
            continue;
        bool inside = false;
        for (const QWidget *up = w->parentWidget(); up && up != p; up = up->parentWidget())
            inside =
                inside || up->inherits("QComboBox") || up->inherits("CtlRange") || up->inherits("QAbstractScrollArea");
        if (inside)
            continue;
        const auto *label = qobject_cast<const QLabel *>(w);
        const bool control = label ? (!label->text().isEmpty() || !label->pixmap().isNull())
                                   : w->inherits("QAbstractButton") || w->inherits("QComboBox")
                                         || w->inherits("QLineEdit") || w->inherits("QAbstractScrollArea")
                                         || w->inherits("QAbstractSlider") || w->inherits("QProgressBar")
                                         || w->inherits("CtlRange") || w->inherits("platform::Shape");
        if (control)
            out.emplace_back(w, shownIn(p, w));
    }
    return out;
}

std::string describe(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return "label '" + label->text().toStdString() + "'";
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return "button '" + button->text().toStdString() + "'";
    return w->metaObject()->className();
}

// Which of the controls a place covers.
std::vector<std::string> coveredBy(const QRect &place, const std::vector<Shown> &controls)
{
    std::vector<std::string> names;
    for (const Shown &c : controls)
        if (place.intersects(c.rect))
            names.push_back(c.name);
    return names;
}

std::string joined(const std::vector<std::string> &names)
{
    std::string out;
    for (const std::string &n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The regulators' step finds no place beside them that covers nothing: the panel stands over
// what only shows (the summary) rather than over a control the user works, the trips button
// above the regulators among them; in either language.
TEST_F(Guide, TheRegulatorsStepCoversNoControlTheUserWorks)
{
    programMode(thermocouple);
    p->show();
    p->resize(p->sizeHint());
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(p->Soglie->isVisible());
    for (const int16_t offset : {int16_t(0), int16_t(300)}) {
        SCOPED_TRACE(offset ? "English" : "Italian");
        state::shell().Offset_Lingua = offset;
        editor::startGuidedProcedure();
        for (int guard = 0; guard < 14 && p->Passo_Guida != 12; ++guard)
            p->cmdOK->press();
        ASSERT_EQ(p->Passo_Guida, 12);
        const QRect panel = placeIn(p, p->OperGuid);
        for (QWidget *w : p->findChildren<QWidget *>()) {
            const auto *box = qobject_cast<QLineEdit *>(w);
            const bool worked = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
                                || qobject_cast<QAbstractSlider *>(w) || (box && !box->isReadOnly());
            if (!worked || !w->isVisibleTo(p) || p->OperGuid->isAncestorOf(w)
                || qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            EXPECT_FALSE(panel.intersects(placeIn(p, w)))
                << w->objectName().toStdString() << " " << w->metaObject()->className();
        }
        EXPECT_FALSE(panel.intersects(placeIn(p, p->Soglie)));
        p->CmdAnnulla->press();
    }
}

// Every step in both languages and modes, for several input kinds, in the window's own
// layout and in a larger window whose layout has moved: the hint panel stands beside the
// step's control, never over it or its marker, and inside the window. Where a step's choice
// spans several controls (the mode's options, the input kind with the places of its type and
// wire lists, the output type, both regulators), or a square button has a caption naming its
// state, the panel keeps off all of them. Where some place beside the control leaves every
// control that a step names uncovered, the panel covers none of them either; where some place
// leaves every control of the window uncovered, the panel covers none at all.
TEST_F(Guide, EachStepShowsItsHintBesideItsControl)
{
    constexpr int near = 16;   // pixels
    constexpr int beside = 12; // the places beside a control that the room is looked for in
    const int hints[14] = {187, 188, 193, 189, 191, 190, 0, 196, 216, 195, 194, 217, 192, 197};
    const QWidget *controls[14] = {p->Modo->at(0), p->Strumento,   p->umis,       p->Giunto[0], p->Linear,
                                   p->Custom,      p->SmChk,       p->CtlRangeIn, p->Vuscite,   p->ExitVers,
                                   p->BrkOnOff,    p->CtlRangeOut, p->AdjMax,     p->Command1};
    const std::map<int, std::vector<const QWidget *>> areas{
        {0, {p->Label10, p->Modo->at(1)}},
        {1, {p->Label7, p->Tipo, p->pt, p->TypePot, p->fili}},
        {2, {p->Label5}},
        {8, {p->Label16}},
        {9, {p->Label15}},
        {10, {p->Label9}},
        {12, {p->Label4, p->Label17, p->Slider3, p->Label18, p->AdjMin, p->Slider4}}};
    const auto areaWidgets = [&](int step) {
        std::vector<const QWidget *> ws{controls[step]};
        if (areas.count(step))
            for (const QWidget *w : areas.at(step))
                ws.push_back(w);
        return ws;
    };
    // The places of an area's controls: a hidden list keeps its place in its frame.
    const auto areaOf = [&](int step) {
        QRect area;
        for (const QWidget *w : areaWidgets(step))
            if (w->isVisibleTo(p) || w->parentWidget()->isVisibleTo(p))
                area |= shownIn(p, w);
        return area;
    };
    std::vector<const QWidget *> named;
    for (int step = 0; step < 14; ++step)
        for (const QWidget *w : areaWidgets(step))
            named.push_back(w);

    std::map<int, bool> roomInOwnLayout; // step -> a place beside it covers no named control
    p->show();
    const QSize sizes[] = {p->sizeHint(), p->sizeHint() + QSize(240, 160)};
    struct Run {
        const char *name;
        bool measure;
        int16_t kind;
    };
    const Run runs[] = {{"thermocouple", false, thermocouple},
                        {"RTD", false, rtd},
                        {"voltage", false, voltage},
                        {"measure mode", true, thermocouple}};
    for (const QSize &size : sizes) {
        p->resize(size);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        for (const Run &run : runs)
            for (const int16_t offset : {int16_t(0), int16_t(300)}) {
                SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + run.name
                             + (offset ? " English" : " Italian"));
                state::shell().Offset_Lingua = offset;
                const auto text = [offset](int id) { return platform::LoadResString(offset + id); };
                programMode(run.kind);
                if (run.measure)
                    p->Modo->at(0)->setValue(true);
                editor::startGuidedProcedure();
                for (int guard = 0; guard < 14 && !p->OperGuid->isHidden(); ++guard) {
                    const int step = p->Passo_Guida;
                    SCOPED_TRACE(step);
                    const QString hint = step == 13 && run.measure ? text(198)
                                         : hints[step]             ? text(hints[step])
                                                                   : QStringLiteral("Filter");
                    EXPECT_EQ(p->Txtmess->Text(), hint);
                    EXPECT_TRUE(p->Txtmess->isReadOnly());
                    EXPECT_EQ(p->OperGuid->size(), QSize(2655 / 15, 2055 / 15));
                    EXPECT_EQ(p->CmdAnnulla->Caption(), text(200));
                    EXPECT_EQ(p->cmdOK->Caption(), text(step == 13 ? 199 : 185));
                    EXPECT_TRUE(p->WizTime->Enabled());
                    EXPECT_EQ(p->WizTime->Interval(), 500);

                    const QRect panel = placeIn(p, p->OperGuid);
                    // The area holds the control, so keeping off the one keeps off the other.
                    const QRect area = areaOf(step);
                    const QRect marker = placeIn(p, p->SelWiz[std::size_t(step)]);
                    EXPECT_FALSE(panel.intersects(area)) << "over its control";
                    EXPECT_FALSE(panel.intersects(marker)) << "over its marker";
                    EXPECT_TRUE(p->rect().contains(panel)) << "outside the window";
                    EXPECT_LE(gapBetween(panel, area), near) << "away from its control";

                    std::vector<Shown> namedShown, othersShown;
                    for (const auto &[w, rect] : userControls(p)) {
                        const bool isNamed = std::any_of(named.begin(), named.end(), [w = w](const QWidget *n) {
                            return n == w || n->isAncestorOf(w);
                        });
                        (isNamed ? namedShown : othersShown).push_back({describe(w), rect});
                    }
                    // The room beside the control: any place a few pixels off one side of the
                    // area, facing it, inside the window, off the area and the marker.
                    bool roomNamed = false, roomAll = false;
                    const QSize panelSize = p->OperGuid->size();
                    const auto tryPlace = [&](QPoint at) {
                        const QRect place(at, panelSize);
                        if (!p->rect().contains(place) || place.intersects(area) || place.intersects(marker))
                            return;
                        if (coveredBy(place, namedShown).empty()) {
                            roomNamed = true;
                            roomAll = roomAll || coveredBy(place, othersShown).empty();
                        }
                    };
                    for (int gap = 1; gap <= beside && !roomAll; ++gap) {
                        for (const int x : {area.right() + 1 + gap, area.left() - gap - panelSize.width()})
                            for (int y = area.top() - panelSize.height() + 1; y <= area.bottom(); ++y)
                                tryPlace({x, y});
                        for (const int y : {area.bottom() + 1 + gap, area.top() - gap - panelSize.height()})
                            for (int x = area.left() - panelSize.width() + 1; x <= area.right(); ++x)
                                tryPlace({x, y});
                    }
                    if (roomNamed) {
                        EXPECT_EQ(joined(coveredBy(panel, namedShown)), "") << "over controls the steps name";
                    }
                    if (roomAll) {
                        EXPECT_EQ(joined(coveredBy(panel, othersShown)), "") << "over other controls";
                    }
                    if (size == sizes[0] && !run.measure && run.kind == thermocouple)
                        roomInOwnLayout[step] = roomNamed;
                    p->cmdOK_Click();
                }
                expectIdle();
            }
    }
    // The window's own layout leaves room beside these steps' controls, so the checks above
    // hold there for them (the input kind, the cold junction, the custom input, the filter,
    // the output type).
    for (const int step : {1, 3, 5, 6, 8})
        EXPECT_TRUE(roomInOwnLayout[step]) << step;
}

TEST_F(Guide, MeasureModeEndsAtStartWithItsOwnHintAndStartsNothing)
{
    p->Modo->at(0)->setValue(true);
    editor::startGuidedProcedure();
    p->cmdOK_Click();
    EXPECT_EQ(p->Passo_Guida, 13);
    EXPECT_EQ(p->Txtmess->Text(), en(198));
    EXPECT_EQ(visibleMarkers(), std::vector<int>{13});
    EXPECT_EQ(p->cmdOK->Caption(), en(199));
    state::editor().Misura_In_Corso = false;
    p->cmdOK_Click();
    expectIdle();
    EXPECT_FALSE(state::editor().Misura_In_Corso);
    EXPECT_EQ(testsShown, 0);
}

// The mode step focuses the chosen mode, where Tab enters the options, so that Space there
// keeps the choice.
TEST_F(Guide, EachStepFocusesItsControl)
{
    p->Modo->at(0)->setValue(true);
    editor::startGuidedProcedure();
    EXPECT_EQ(p->focusWidget(), p->Modo->at(0));
    p->CmdAnnulla_Click();

    programMode(thermocouple);
    const QWidget *focus[14] = {p->Modo->at(1), p->Strumento, p->umis,     p->Giunto[0],
                                p->Linear,      p->Custom,    p->SmChk,    p->CtlRangeIn->TextMax,
                                p->Vuscite,     p->ExitVers,  p->BrkOnOff, p->CtlRangeOut->TextMax,
                                p->AdjMax,      p->Command1};
    p->Command1->setEnabled(true);
    editor::startGuidedProcedure();
    for (int step = 0; step < 14; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(p->focusWidget(), focus[step]);
        p->cmdOK_Click();
    }
}

// A control that is hidden or disabled at its step gets no focus; the step still shows.
TEST_F(Guide, HiddenOrDisabledControlGetsNoFocus)
{
    programMode(thermocouple);
    editor::startGuidedProcedure();
    p->Strumento->setEnabled(false); // as after custom points were stored
    p->cmdOK_Click();
    EXPECT_EQ(p->Passo_Guida, 1);
    EXPECT_NE(p->focusWidget(), p->Strumento);
    EXPECT_EQ(p->Txtmess->Text(), en(188));
    EXPECT_EQ(visibleMarkers(), std::vector<int>{1});

    p->Strumento->setEnabled(true);
    p->SmChk->hide(); // model 13 has no filter box
    while (p->Passo_Guida < 6)
        p->cmdOK_Click();
    EXPECT_NE(p->focusWidget(), p->SmChk);
    EXPECT_EQ(p->Txtmess->Text(), QStringLiteral("Filter"));
    EXPECT_EQ(visibleMarkers(), std::vector<int>{6});

    // Not connected: Start is disabled, so the last step focuses nothing either.
    ASSERT_FALSE(p->Command1->isEnabled());
    while (p->Passo_Guida < 13)
        p->cmdOK_Click();
    EXPECT_NE(p->focusWidget(), p->Command1);
    EXPECT_EQ(p->Txtmess->Text(), en(197));
}

TEST_F(Guide, KindChangedDuringTheProcedureCountsFromTheNextClick)
{
    programMode(thermocouple);
    editor::startGuidedProcedure();
    p->cmdOK_Click();
    ASSERT_EQ(p->Passo_Guida, 1);
    p->cmdOK_Click();
    ASSERT_EQ(p->Passo_Guida, 2);
    p->Strumento->setListIndex(rtd);
    p->cmdOK_Click();
    EXPECT_EQ(p->Passo_Guida, 4);
    EXPECT_EQ(visibleMarkers(), std::vector<int>{4});

    // Back at step 1 with a voltage input, the next click goes to the custom input.
    editor::startGuidedProcedure();
    p->cmdOK_Click();
    p->Strumento->setListIndex(voltage);
    p->cmdOK_Click();
    EXPECT_EQ(p->Passo_Guida, 5);
    EXPECT_EQ(visibleMarkers(), std::vector<int>{5});
}

TEST_F(Guide, StepsEnableWhatOtherHandlersDisabled)
{
    programMode(thermocouple);
    p->Giunto[0]->setEnabled(false); // a type-B thermocouple disables it
    p->VusciteF->setEnabled(false);
    p->Ranges->setEnabled(false);
    editor::startGuidedProcedure();
    while (p->Passo_Guida < 3)
        p->cmdOK_Click();
    EXPECT_TRUE(p->Giunto[0]->isEnabled());
    EXPECT_FALSE(p->VusciteF->isEnabled());
    while (p->Passo_Guida < 8)
        p->cmdOK_Click();
    EXPECT_TRUE(p->VusciteF->isEnabled());
    EXPECT_FALSE(p->Ranges->isEnabled());
    while (p->Passo_Guida < 12)
        p->cmdOK_Click();
    EXPECT_TRUE(p->Ranges->isEnabled());
}

TEST_F(Guide, CancelAtTheRangeStepLeavesTheRangeAndStartsOverNextTime)
{
    programMode(thermocouple);
    editor::startGuidedProcedure();
    while (p->Passo_Guida < 7)
        p->cmdOK_Click();
    p->CtlRangeIn->setTextMaxP(QStringLiteral("500"));
    p->CtlRangeIn->setTextMinP(QStringLiteral("10"));
    window_registry::mainWindow().Toolbar1->setEnabled(false);

    p->CmdAnnulla->press();
    expectIdle();
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("500"));
    EXPECT_EQ(p->CtlRangeIn->TextMinP(), QStringLiteral("10"));
    EXPECT_TRUE(window_registry::mainWindow().Toolbar1->isEnabled()); // the commands are enabled again

    editor::startGuidedProcedure();
    EXPECT_EQ(p->Passo_Guida, 0);
    EXPECT_EQ(visibleMarkers(), std::vector<int>{0});
}

TEST_F(Guide, StartingAgainWhileRunningRestartsAtTheFirstStep)
{
    programMode(thermocouple);
    editor::startGuidedProcedure();
    while (p->Passo_Guida < 5)
        p->cmdOK_Click();
    editor::startGuidedProcedure();
    EXPECT_EQ(p->Passo_Guida, 0);
    EXPECT_EQ(visibleMarkers(), std::vector<int>{0});
    EXPECT_EQ(p->Txtmess->Text(), en(187));
    p->cmdOK_Click();
    EXPECT_EQ(p->Passo_Guida, 1);
}

TEST_F(Guide, MarkerBlinksBlueFirstThenGrey)
{
    programMode(thermocouple);
    editor::startGuidedProcedure();
    p->cmdOK_Click();
    platform::Shape *marker = p->SelWiz[1];
    EXPECT_EQ(marker->FillColor(), grey);
    const unsigned expected[] = {blue, grey, blue, grey};
    for (unsigned colour : expected) {
        p->WizTime_Timer();
        EXPECT_EQ(marker->FillColor(), colour);
    }
    // A new step starts its marker blue again, whatever the phase was.
    p->WizTime_Timer();
    ASSERT_EQ(state::editor().Fase_Lampeggio, -1);
    p->cmdOK_Click();
    p->WizTime_Timer();
    EXPECT_EQ(p->SelWiz[2]->FillColor(), blue);
}

TEST_F(Guide, TheTimerBlinksNoSoonerThanHalfASecond)
{
    programMode(thermocouple);
    QElapsedTimer clock;
    clock.start();
    editor::startGuidedProcedure();
    platform::Shape *marker = p->SelWiz[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return marker->FillColor() == blue; }, 5000));
    EXPECT_GE(clock.elapsed(), 450); // coarse timers may fire a little early
}

TEST_F(Guide, EnablingTheCommandsCoversTheBarAndTheInputControls)
{
    QWidget *controls[] = {p->Frame6, p->Frame10,    p->Giunto[0],   p->Custom,  p->Linear,
                           p->Ranges, p->CtlRangeIn, p->CtlRangeOut, p->VusciteF};
    editor::Abilita_Comandi(false);
    EXPECT_FALSE(window_registry::mainWindow().Toolbar1->isEnabled());
    for (QWidget *w : controls)
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    editor::Abilita_Comandi(true);
    EXPECT_TRUE(window_registry::mainWindow().Toolbar1->isEnabled());
    for (QWidget *w : controls)
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
}

// What Start does first when a procedure runs.
TEST_F(Guide, EndingFromStartHidesPanelAndMarker)
{
    programMode(thermocouple);
    editor::startGuidedProcedure();
    while (p->Passo_Guida < 4)
        p->cmdOK_Click();
    p->Frame10->setEnabled(false);
    editor::endGuidedProcedure(*p);
    expectIdle();
    EXPECT_TRUE(p->Frame10->isEnabled());
}

// The procedure from the keyboard, in the window shown and active.
class GuideKeys : public Guide {
protected:
    void SetUp() override
    {
        Guide::SetUp();
        programMode(thermocouple);
        p->Command1->setEnabled(true);
        // Ranges the check on leaving a range control accepts, so Tab and the keys pass it.
        p->CtlRangeIn->setTextMaxP(QStringLiteral("500"));
        p->CtlRangeIn->setTextMinP(QStringLiteral("0"));
        p->CtlRangeOut->setTextMaxP(QStringLiteral("20"));
        p->CtlRangeOut->setTextMinP(QStringLiteral("4"));
        p->show();
        p->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    }
    static QWidget *focused() { return QApplication::focusWidget(); }
    static std::string name(const QWidget *w) { return w ? w->metaObject()->className() : "nothing"; }
    static bool isButton(const QWidget *w) { return qobject_cast<const platform::CommandButton *>(w) != nullptr; }
    // The range control a box belongs to, if any.
    static CtlRange *rangeOf(QWidget *w)
    {
        for (QWidget *up = w; up; up = up->parentWidget())
            if (auto *range = qobject_cast<CtlRange *>(up))
                return range;
        return nullptr;
    }
};

// At every step Next is the first Tab stop after the step's control (after both boxes of a
// range control) and Cancel the next one; Shift+Tab goes back the same way.
TEST_F(GuideKeys, NextAndCancelFollowTheStepsControlInTheTabOrder)
{
    editor::startGuidedProcedure();
    for (int guard = 0; guard < 14 && !p->OperGuid->isHidden(); ++guard) {
        const int step = p->Passo_Guida;
        SCOPED_TRACE(step);
        QWidget *control = focused();
        ASSERT_NE(control, nullptr);
        int tabs = 0;
        while (focused() != p->cmdOK && tabs < 3) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            ++tabs;
        }
        CtlRange *const range = rangeOf(control);
        EXPECT_EQ(tabs, range ? 2 : 1) << "focus on " << name(focused());
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), p->CmdAnnulla) << name(focused());
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), range ? static_cast<QWidget *>(range->TextMin) : control) << name(focused());
        p->cmdOK->press();
    }
    expectIdle();
}

// Return is Next from every step's control, End at the last; a step's control that is a
// button (the unit, the output direction, the break, Start) is not pressed by it, while Space
// presses it as everywhere. In the regulator box Return takes the entry and is Next, unless
// the box refuses the entry. Return on Next or Cancel presses them; Escape is Cancel from anywhere. After the end or
// Cancel the focus is on a control that shows.
TEST_F(GuideKeys, ReturnIsNextAndEscapeIsCancel)
{
    struct Settings {
        bool celsius, direct, breakDown;
        QString unit, direction, breakCaption, rangeMax, rangeMin;
        bool operator==(const Settings &) const = default;
    };
    const auto settings = [this] {
        return Settings{p->Centigradi,
                        p->mA4_20,
                        p->BreakDown(),
                        p->Label5->Caption(),
                        p->Label15->Caption(),
                        p->Label9->Caption(),
                        p->CtlRangeIn->TextMaxP(),
                        p->CtlRangeIn->TextMinP()};
    };
    const Settings before = settings();
    editor::startGuidedProcedure();
    std::vector<int> steps;
    for (int guard = 0; guard < 14 && !p->OperGuid->isHidden(); ++guard) {
        steps.push_back(p->Passo_Guida);
        QWidget *at = focused();
        ASSERT_NE(at, nullptr);
        if (at == p->umis) {
            // Space flips the unit, and again back; the step stays.
            QTest::keyClick(at, Qt::Key_Space);
            EXPECT_NE(p->Centigradi, before.celsius);
            QTest::keyClick(at, Qt::Key_Space);
            EXPECT_EQ(p->Passo_Guida, 2);
        }
        if (at == p->AdjMax) {
            // Return in the regulator box is Next too, once the box has taken its entry: one
            // it refuses keeps the step and the focus, with one box.
            p->AdjMax->setText(QStringLiteral("1,2,3"));
            dialogs->answer(platform::AnswerOk);
            QTest::keyClick(at, Qt::Key_Return);
            EXPECT_EQ(p->Passo_Guida, 12);
            ASSERT_EQ(dialogs->boxes().size(), 1u);
            EXPECT_EQ(dialogs->boxes()[0].text, en(153));
            EXPECT_EQ(focused(), p->AdjMax) << name(focused());
            p->AdjMax->setText(QStringLiteral("1.5"));
        }
        if (p->Passo_Guida == 13) {
            EXPECT_EQ(at, p->Command1) << name(at);
            EXPECT_EQ(p->cmdOK->Caption(), en(199));
        }
        QTest::keyClick(at, Qt::Key_Return);
    }
    EXPECT_EQ(steps, range(0, 13));
    EXPECT_EQ(p->Slider3->Value(), 15); // the regulator's entry, taken on the way to the next step
    expectIdle();
    EXPECT_EQ(focused(), p->Command1) << name(focused());
    EXPECT_TRUE(settings() == before) << "Return changed a setting on its way through the steps";

    struct Case {
        const char *name;
        int step;
        bool fromCancel; // else from the step's control
        Qt::Key key;
    };
    const Case cases[] = {
        {"Escape in the input kind list", 1, false, Qt::Key_Escape},
        {"Escape in a range box", 7, false, Qt::Key_Escape},
        {"Escape on a square button", 9, false, Qt::Key_Escape},
        {"Return on Cancel", 8, true, Qt::Key_Return},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editor::startGuidedProcedure();
        while (p->Passo_Guida < c.step)
            p->cmdOK_Click();
        QWidget *control = focused();
        ASSERT_NE(control, nullptr);
        QWidget *at = control;
        if (c.fromCancel) {
            at = p->CmdAnnulla;
            at->setFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(at, c.key);
        expectIdle();
        // The focus goes back to the step's control, which shows.
        EXPECT_EQ(focused(), control) << name(focused());
        ASSERT_NE(focused(), nullptr);
        EXPECT_TRUE(focused()->isVisible());
    }
}

// A step whose control cannot take the focus leaves it on the panel's buttons; Cancel then
// puts it on the window's first Tab stop that shows.
TEST_F(GuideKeys, CancelFromAStepWithoutFocusLeavesTheFocusOnAShownControl)
{
    p->SmChk->hide(); // model 13 has no filter box
    editor::startGuidedProcedure();
    while (p->Passo_Guida < 6)
        p->cmdOK_Click();
    p->CmdAnnulla->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p->CmdAnnulla, Qt::Key_Escape);
    expectIdle();
    ASSERT_NE(focused(), nullptr);
    EXPECT_TRUE(focused()->isVisible()) << name(focused());
    EXPECT_TRUE(p->isAncestorOf(focused()));
}

} // namespace

namespace {

// The procedure with the transmitter connected, so that Start is enabled at the last step.
class GuideConnected : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        plugTransmitter({4, 10, 0, 0});
        p = &load();
        platform::Form::onModalShown = [this](platform::Form &form) {
            if (qobject_cast<Video *>(&form))
                ++jobsShown;
        };
        p->show();
        p->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p));
        transmitter.clearFrames();
    }
    void TearDown() override
    {
        VideoForm().unload();
        state::shell().Offset_Lingua = 300;
        ProgramFixture::TearDown();
    }
    Program *p = nullptr;
    int jobsShown = 0;
};

// Return on the focused Start at the last step is End, in either language and mode: the
// guide ends, no job starts and nothing reaches the transmitter.
TEST_F(GuideConnected, ReturnAtTheLastStepEndsTheGuideAndStartsNothing)
{
    ASSERT_TRUE(state::link().Connesso);
    struct Case {
        const char *name;
        int16_t offset;
        bool measure;
    };
    const Case cases[] = {
        {"Italian, program mode", 0, false},
        {"English, program mode", 300, false},
        {"Italian, measure mode", 0, true},
        {"English, measure mode", 300, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state::shell().Offset_Lingua = c.offset;
        p->Modo->at(c.measure ? 0 : 1)->setValue(true);
        editor::startGuidedProcedure();
        while (p->Passo_Guida != 13 && !p->OperGuid->isHidden())
            p->cmdOK_Click();
        ASSERT_EQ(p->Passo_Guida, 13);
        ASSERT_TRUE(p->Command1->isEnabled());
        ASSERT_TRUE(p->Command1->hasFocus());
        EXPECT_EQ(p->cmdOK->Caption(), platform::LoadResString(c.offset + 199));
        EXPECT_EQ(p->Txtmess->Text(), platform::LoadResString(c.offset + (c.measure ? 198 : 197)));
        const bool measuring = state::editor().Misura_In_Corso;
        QTest::keyClick(p->Command1, Qt::Key_Return);
        EXPECT_TRUE(p->OperGuid->isHidden());
        EXPECT_EQ(p->Passo_Guida, 0);
        EXPECT_EQ(jobsShown, 0);
        EXPECT_EQ(state::editor().Misura_In_Corso, measuring);
        EXPECT_TRUE(transmitter.frames().empty()) << countCommands("$W") << " writes";
    }
}

} // namespace
