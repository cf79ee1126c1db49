// The programming window's layout holds still: as the main window hosts it (a child window
// refitted to its size hint whenever its layout changes, loaded hidden and shown later),
// switching the mode, the input kind, the output type or the language moves and resizes no
// control that stays visible; the device box shows every transmitter's text whole; the trip
// lamps' labels stand beside their lamps.
#include "program_fixture.h"

#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

namespace {

// Stands in for the main window: the programming window is its child and follows its own
// size hint, as the main window refits it on every layout request.
class Host : public QWidget {
public:
    Host() { resize(1200, 1000); }
    void adopt(Program *p)
    {
        program = p;
        p->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == program && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
            program->adjustSize();
        return QWidget::eventFilter(watched, event);
    }
    QPointer<QWidget> program; // a plain widget pointer: the filter also sees the window as it is destroyed
};

class ProgramLayout : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        platform::setUpLook();
        host.show();
        // As the main window does: the refit starts with the window, so it also runs while the
        // load waits on the transmitter, before the lists are filled.
        ProgramForm().create = [this] {
            auto *program = new Program(&host);
            host.adopt(program);
            return program;
        };
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        ProgramForm().create = [] { return new Program(); };
    }

    // Loads the window as start-up does: hidden first, shown once loaded.
    Program &loadHosted(int16_t language)
    {
        state::shell().Offset_Lingua = language;
        ProgramForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Program &p = load();
        p.hide();
        settle();
        p.show();
        settle();
        return p;
    }

    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    // Where each visible control of the window stands, relative to the window.
    static QMap<QWidget *, QRect> visibleGeometry(Program &p)
    {
        QMap<QWidget *, QRect> places;
        for (QWidget *w : p.findChildren<QWidget *>())
            if (w->isVisible() && !w->isWindow())
                places.insert(w, QRect(w->mapTo(&p, QPoint(0, 0)), w->size()));
        return places;
    }

    static std::string text(const QRect &r)
    {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
               + std::to_string(r.height());
    }

    static std::string describe(QWidget *w)
    {
        const QWidget *parent = w->parentWidget();
        return std::string(w->metaObject()->className()) + " in "
               + (parent ? parent->metaObject()->className() : "nothing") + " at "
               + std::to_string(w->mapTo(w->window(), QPoint()).x()) + ","
               + std::to_string(w->mapTo(w->window(), QPoint()).y());
    }

    // Every control visible now stands where it first stood when it was visible.
    static void expectWhereFirstSeen(QMap<QWidget *, QRect> &seen, const QMap<QWidget *, QRect> &now)
    {
        for (auto it = now.begin(); it != now.end(); ++it) {
            if (!seen.contains(it.key()))
                seen.insert(it.key(), it.value());
            else
                EXPECT_EQ(seen[it.key()], it.value())
                    << describe(it.key()) << ", first " << text(seen[it.key()]) << ", now " << text(it.value());
        }
    }

    // With TARVION_SCREENSHOTS set to a folder, each state checked is also saved there as a
    // picture, for a look by eye (under Xvfb, say).
    static void shoot(Program &p, const QString &name)
    {
        const QString folder = qEnvironmentVariable("TARVION_SCREENSHOTS");
        if (!folder.isEmpty())
            p.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    Host host;
};

struct Language {
    int16_t offset;
    const char *name;
};

class ProgramLayoutByLanguage : public ProgramLayout, public ::testing::WithParamInterface<Language> {};

TEST_P(ProgramLayoutByLanguage, NoVisibleControlMovesThroughModesKindsAndOutputs)
{
    plugTransmitter(); // read as at start-up: family 4, class 10
    Program &p = loadHosted(GetParam().offset);
    ASSERT_TRUE(state::link().Connesso);
    const QString language = QString::fromLatin1(GetParam().name);
    QMap<QWidget *, QRect> seen;
    expectWhereFirstSeen(seen, visibleGeometry(p));
    shoot(p, language + QStringLiteral("-measure-start"));
    ASSERT_TRUE(p.display->isVisible());

    for (int kind = 0; kind < p.Strumento->ListCount(); ++kind) {
        SCOPED_TRACE(kind);
        p.Modo->at(1)->setValue(true);
        settle();
        p.Strumento->setListIndex(kind);
        settle();
        ASSERT_TRUE(p.Strumento->isVisible());
        expectWhereFirstSeen(seen, visibleGeometry(p));
        shoot(p, language + QStringLiteral("-program-kind%1").arg(kind));
        for (int output = 0; output < p.Vuscite->ListCount(); ++output) {
            p.Vuscite->setListIndex(output);
            settle();
            expectWhereFirstSeen(seen, visibleGeometry(p));
        }
        p.Modo->at(0)->setValue(true);
        settle();
        expectWhereFirstSeen(seen, visibleGeometry(p));
        shoot(p, language + QStringLiteral("-measure-kind%1").arg(kind));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ProgramLayoutByLanguage,
                         ::testing::Values(Language{0, "it"}, Language{300, "en"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The device box holds each transmitter's name and identification line without scrolling.
TEST_F(ProgramLayout, TheDeviceBoxShowsEveryDeviceTextWhole)
{
    Program &p = loadHosted(300);
    struct Device {
        int16_t family, klass, model;
    };
    for (const Device d : {Device{1, 10, 0}, Device{2, 10, 12}, Device{2, 10, 0}, Device{3, 10, 0}, Device{4, 9, 0},
                           Device{4, 10, 0}, Device{4, 10, 13}}) {
        SCOPED_TRACE(testing::Message() << d.family << "/" << d.klass << "/" << d.model);
        state::editor().id.Classe_Disp = d.klass;
        asTransmitter(p, d.family, d.model);
        settle();
        EXPECT_TRUE(p.txtMod->Text().endsWith(QStringLiteral(" )")));
        EXPECT_EQ(p.txtMod->verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(p.txtMod->verticalScrollBar()->isVisible());
        // No line is wrapped either: each shows on one line of the box.
        EXPECT_EQ(p.txtMod->document()->lineCount(), p.txtMod->Text().count(QStringLiteral("\r\n")) + 1);
    }
}

// Each trip lamp's label stands just right of its lamp, on its line.
TEST_F(ProgramLayout, TripLabelsStandBesideTheirLamps)
{
    plugTransmitter();
    Program &p = loadHosted(300);
    ASSERT_TRUE(p.Frame7->isVisible());
    for (const auto &[lamp, label] : {std::pair{p.Allarme1, p.lbl_soglie1}, std::pair{p.Allarme2, p.lbl_soglie2}}) {
        const QRect lampAt(lamp->mapTo(&p, QPoint()), lamp->size());
        const QRect labelAt(label->mapTo(&p, QPoint()), label->size());
        const int gap = labelAt.left() - lampAt.right();
        EXPECT_GT(gap, 0);
        EXPECT_LE(gap, 16);
        EXPECT_LE(std::abs(labelAt.center().y() - lampAt.center().y()), 2);
    }
}

// Tab leaves each multi-line box of the window for the next control, and Shift+Tab for the
// previous one; nothing is typed into the box.
TEST_F(ProgramLayout, TabLeavesEveryMultiLineBox)
{
    Program &p = loadHosted(300);
    p.Modo->at(1)->setValue(true);
    p.OperGuid->show(); // the guided procedure's hint panel, shown while the procedure runs
    settle();
    QApplication::setActiveWindow(&host);
    for (platform::MultiText *box : {p.txtMod, p.RichTextBox1, p.Txtmess}) {
        SCOPED_TRACE(describe(box));
        const QString text = box->Text();
        box->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus());
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(box->Text(), text);
        EXPECT_FALSE(box->toPlainText().contains(QLatin1Char('\t')));
    }
}

// Tab walks each row of the programming panel as the row stands, left to right: the input
// row's kind, options and range, and the output row's type, options and range, each frame's
// stops before the next frame's; both range boxes come last in their row.
TEST_F(ProgramLayout, TabWalksEachRowOfThePanelLeftToRight)
{
    Program &p = loadHosted(300);
    p.Modo->at(1)->setValue(true);
    settle();
    QApplication::setActiveWindow(&host);
    struct Row {
        const char *name;
        std::vector<QWidget *> frames; // left to right
    };
    const Row rows[] = {
        {"input", {p.Frame10, p.Frame1, p.CtlRangeIn}},
        {"output", {p.VusciteF, p.Unitadimisura, p.CtlRangeOut}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto column = [&row](const QWidget *w) {
            for (std::size_t i = 0; i < row.frames.size(); ++i)
                if (row.frames[i] == w || row.frames[i]->isAncestorOf(w))
                    return int(i);
            return -1;
        };
        // From the row's first stop, Tab until the focus leaves the row.
        QWidget *first = nullptr;
        for (QWidget *w = row.frames[0]->nextInFocusChain(); w != row.frames[0]; w = w->nextInFocusChain())
            if (row.frames[0]->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
                && w->isEnabled()) {
                first = w;
                break;
            }
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        std::vector<int> columns;
        for (int guard = 0; guard < 40; ++guard) {
            QWidget *at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            const int c = column(at);
            if (c < 0)
                break;
            if (columns.empty() || columns.back() != c)
                columns.push_back(c);
            QTest::keyClick(at, Qt::Key_Tab);
        }
        EXPECT_EQ(columns, (std::vector<int>{0, 1, 2}));
    }
}

} // namespace
