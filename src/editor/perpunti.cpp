/*
 * Edits a custom input's points in a frameless dialog with two pages stacked in one grid cell: 29
 * sensor rows in three blocks, and pm::junctionRows junction rows. Each opening calls
 * fillFromTables, which copies the shared editor state (state::editor()) into the cells and
 * counts; Mostra_Punti and Mostra_Giunto then show, grey or lock rows to match those counts. The
 * count boxes apply through applySensorCount and applyJunctionCount, which write the counts back
 * to the editor state. OK applies the sensor count, runs the editor::points checks, stores the
 * cells in the editor tables, fills the extrapolated row and hands control back to the Program
 * window. Annulla resets Custom instead; both unload the dialog, and the two buttons move to
 * whichever page is in front.
 */
#include "editor/perpunti.h"

#include "codec/configuration.h"
#include "codec/memory_map.h"
#include "editor/points_math.h"
#include "editor/program.h"
#include "link_ui/windows.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using state::resText;
namespace pm = editor::points;

namespace {

// Background colour of the whole dialog, applied to the window palette in buildLayout.
constexpr unsigned lightGrey = 0xC0C0C0;
// The greyed row numbers: plainly lighter than the black ones, yet readable on the frames'
// grey (about 4.9:1 on the frames, 5.1:1 on the dialog itself); the button face would be 1.6:1.
constexpr unsigned greyedNumber = 0x474747;
// Codes that eventFilter passes to the cell KeyDown and KeyUp handlers for the arrow keys;
// cellKeyDown and cellKeyUp compare only against these, so any other code moves nothing.
constexpr int keyUp = 38;
constexpr int keyDown = 40;

// Header of the junction temperature column; fillFromTables picks one of the two captions from the
// Fahrenheit flag on every filling.
const QString celsiusCaption = QStringLiteral("Temp.IN -20/70°C");
const QString fahrenheitCaption = QStringLiteral("Temp.IN -4/158°F");

// The new label is owned by its parent widget under Qt's parent ownership, so no caller deletes
// it.
platform::Label *label(QWidget *parent, const QString &caption = QString())
{
    return new platform::Label(caption, parent);
}

// All cells share one fixed width, so the columns of the three sensor blocks and of the junction
// page line up.
platform::TextBox *cellBox(QWidget *parent)
{
    auto *t = new platform::TextBox(parent);
    t->setFixedWidth(80);
    return t;
}

// A row number of fixed width, right next to its row's cells whatever the count of points.
platform::Label *rowNumber(QWidget *parent, int row)
{
    platform::Label *l = label(parent, QString::number(row + 1));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The width of two digits plus a small margin fits every number up to 29, so all three blocks
    // keep the same number column.
    l->setFixedWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 6);
    return l;
}

// A locked cell takes no typing; it is also out of the Tab chain and looks it, greyed as a
// control that takes no input, so no row beyond the count looks like a box to type in.
void lockCell(platform::TextBox *cell, bool locked)
{
    // Both calls are needed: the lock alone stops typing, and disabling takes the cell out of Tab
    // and makes focusCell and Mostra_Giunto treat it as unreachable.
    cell->setLocked(locked);
    cell->setEnabled(!locked);
}

// The page a key turns to, as the desktop's tabbed dialogs take it: Ctrl+Tab and Ctrl+PgDn the
// next, Ctrl+Shift+Tab and Ctrl+PgUp the previous; 0 for any other key.
int pageStep(const QKeyEvent &key)
{
    // The keypad modifier is masked off, so Ctrl+PgDn and Ctrl+PgUp from the numeric keypad turn
    // the page too.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && (key.key() == Qt::Key_Tab || key.key() == Qt::Key_PageDown))
        return 1;
    if (mods == Qt::ControlModifier && key.key() == Qt::Key_PageUp)
        return -1;
    // Qt usually reports Shift+Tab as Key_Backtab, but plain Key_Tab is accepted as well, so
    // either way the previous page is chosen.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Tab))
        return -1;
    return 0;
}

} // namespace

// The dialog is built on first use and kept in this function-local static; closeDialog unloads it
// through the same instance.
platform::FormInstance<PerPunti> &PerPuntiForm()
{
    static platform::FormInstance<PerPunti> instance;
    return instance;
}

// buildLayout must run before connectHandlers, because the handlers capture the widgets it
// creates. The two number colours are set before any filling, which is the first code that reads
// them through setNumberLabel.
PerPunti::PerPunti() : platform::Form(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    centreOnScreenWhenShown();
    buildLayout();
    connectHandlers();
    black_ = 0x000000;
    greyed_ = greyedNumber;
}

// ---- layout ----

void PerPunti::buildLayout()
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::rgbColor(lightGrey));
    setPalette(p);

    // Top to bottom: the title, the tab strip, then one grid cell that both pages share.
    auto *outer = new QVBoxLayout(this);
    Titolo = label(this, QStringLiteral("Label3"));
    QFont bold = Titolo->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Titolo->setFont(bold);
    outer->addWidget(Titolo);

    // Both tabs exist from the start; prepareForInput drops the second tab and adds it back only
    // when a junction page applies.
    TabStrip1 = new platform::TabStrip(this);
    TabStrip1->addTab(QStringLiteral("Curva Fisica"));
    TabStrip1->addTab(QStringLiteral("Compensazione Giunto"));
    outer->addWidget(TabStrip1);

    auto *pages = new QGridLayout;
    outer->addLayout(pages);
    buildSensorPage();
    buildJunctionPage();
    // Both pages fill one place, so either shows the same frame.
    pages->addWidget(Scheda[1], 0, 0);
    // The junction page is added last, so it lies on top; hiding it below leaves the sensor page
    // in front at the start.
    pages->addWidget(Scheda[0], 0, 0);
    // A fixed grid: hidden rows, cells and the page behind keep their place, and the dialog
    // takes exactly the size that grid needs. So the numbers stay beside their cells at any
    // count of points, and the title, the tab strip and the cells hold still on both pages.
    for (QWidget *w : findChildren<QWidget *>()) {
        // Without retaining size, a hidden row or page would give up its space and the fixed-size
        // dialog would shrink or shift on every count change.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // The window takes the layout's size hint and cannot be resized, which keeps both pages at the
    // same size.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    Scheda[0]->hide();
    // Called once both pages exist, because the Tab chain links widgets of both.
    chainCells();
}

// Sensor page: three row blocks side by side, then the count and the two buttons.
void PerPunti::buildSensorPage()
{
    Scheda[1] = new platform::Frame(QString(), this);
    auto *v = new QVBoxLayout(Scheda[1]);
    auto *blocks = new QHBoxLayout;
    // Frame2 indices of the three sensor blocks; Frame2[0] is the junction page's frame.
    const int blockFrame[3] = {4, 7, 6};
    platform::Label **pts[3] = {&TxtPts1, &TxtPts2, &TxtPts3};
    platform::Label **fis[3] = {&TxtFis1, &TxtFis2, &TxtFis3};
    platform::Label **ing[3] = {&Ingresso1, &Ingresso2, &Ingresso3};
    for (int b = 0; b < 3; ++b) {
        platform::Frame *f = new platform::Frame(QString(), Scheda[1]);
        Frame2[blockFrame[b]] = f;
        auto *g = new QGridLayout(f);
        *pts[b] = label(f);
        *fis[b] = label(f);
        *ing[b] = label(f);
        g->addWidget(*pts[b], 0, 0);
        g->addWidget(*fis[b], 0, 1);
        g->addWidget(*ing[b], 0, 2);
        // Row ranges per block: b=0 gives rows 0..9, b=1 rows 10..19, b=2 rows 20..28 (nine rows),
        // which makes the 29 cells of each column.
        const int first = b * 10;
        const int last = b == 2 ? 28 : first + 9;
        for (int i = first; i <= last; ++i) {
            N_Punti[i] = rowNumber(f, i);
            In_fisico[i] = cellBox(f);
            In_Volt[i] = cellBox(f);
            // Grid row 0 of each block holds the headers, so a point's grid row is its index
            // within the block plus one.
            g->addWidget(N_Punti[i], i - first + 1, 0, Qt::AlignRight);
            g->addWidget(In_fisico[i], i - first + 1, 1);
            g->addWidget(In_Volt[i], i - first + 1, 2);
        }
        // Rows 0..10 hold the header and ten points; the stretch below them keeps the shorter
        // third block packed at the top.
        g->setRowStretch(11, 1);
        blocks->addWidget(f, 0, Qt::AlignTop);
    }
    v->addLayout(blocks);
    auto *bottom = new QHBoxLayout;
    TxtNpt = label(Scheda[1]);
    nPunti = new platform::TextBox(Scheda[1]);
    nPunti->setFixedWidth(50);
    // Command2 is built without a caption; prepareForInput gives it its text.
    Command1 = new platform::CommandButton(QStringLiteral("OK"), Scheda[1]);
    Command2 = new platform::CommandButton(QString(), Scheda[1]);
    bottom->addWidget(TxtNpt);
    bottom->addWidget(nPunti);
    bottom->addStretch();
    bottom->addWidget(Command1);
    bottom->addWidget(Command2);
    v->addLayout(bottom);
    // Kept so putButtonsOnShownPage can move the buttons back to the sensor page's bottom row.
    sensorButtons_ = bottom;
}

// Junction page: six rows and the junction count.
void PerPunti::buildJunctionPage()
{
    Scheda[0] = new platform::Frame(QString(), this);
    auto *v = new QVBoxLayout(Scheda[0]);
    Frame2[0] = new platform::Frame(QString(), Scheda[0]);
    auto *g = new QGridLayout(Frame2[0]);
    TxtPtsG = label(Frame2[0]);
    TxtFisG = label(Frame2[0], celsiusCaption);
    IngressoG = label(Frame2[0], QStringLiteral("mV OUT"));
    g->addWidget(TxtPtsG, 0, 0);
    g->addWidget(TxtFisG, 0, 1);
    g->addWidget(IngressoG, 0, 2);
    for (int i = 0; i < pm::junctionRows; ++i) {
        N_PuntiG[i] = rowNumber(Frame2[0], i);
        In_fisicoG[i] = cellBox(Frame2[0]);
        In_VoltG[i] = cellBox(Frame2[0]);
        g->addWidget(N_PuntiG[i], i + 1, 0, Qt::AlignRight);
        g->addWidget(In_fisicoG[i], i + 1, 1);
        g->addWidget(In_VoltG[i], i + 1, 2);
    }
    v->addWidget(Frame2[0], 0, Qt::AlignTop | Qt::AlignLeft);
    auto *bottom = new QHBoxLayout;
    TxtNptG = label(Scheda[0]);
    nPuntiG = new platform::TextBox(Scheda[0]);
    nPuntiG->setFixedWidth(50);
    bottom->addWidget(TxtNptG);
    bottom->addWidget(nPuntiG);
    bottom->addStretch();
    v->addLayout(bottom);
    v->addStretch();
    // The leading stretch pushes the buttons, once moved here, to the right of the junction page.
    junctionButtons_ = new QHBoxLayout;
    junctionButtons_->addStretch();
    v->addLayout(junctionButtons_);
}

void PerPunti::putButtonsOnShownPage()
{
    // Row and page are both chosen by which page is shown, so they always belong together.
    QHBoxLayout *row = junctionPageShown() ? junctionButtons_ : sensorButtons_;
    platform::Frame *page = junctionPageShown() ? Scheda[0] : Scheda[1];
    // When the buttons already sit on the shown page nothing moves, and only the Tab chain is
    // rebuilt.
    if (Command1->parentWidget() != page) {
        // The page behind lays out without them; on the page in front they end its row.
        for (QWidget *button : {static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command2)}) {
            // The button leaves its old layout before reparenting, so the page behind holds no
            // layout item for a widget it no longer owns.
            button->parentWidget()->layout()->removeWidget(button);
            button->setParent(page);
            row->addWidget(button);
            // Qt hides a widget whose parent changes, so the button has to be shown again.
            button->show();
        }
    }
    // The Tab order depends on which page is in front, so it is rebuilt after every turn of the
    // page.
    chainCells();
}

// Tab order: the tab strip, the shown page's count, its cells row after row, OK and Annulla,
// and round to the strip. The page behind is skipped, so from either page Tab reaches the
// strip, and through it the other page; the count, which says how many rows take points,
// leads to the first cell.
void PerPunti::chainCells()
{
    // Every call to chain links the widget after the previous one, so the whole chain starts at
    // the tab strip and runs in call order.
    QWidget *previous = TabStrip1;
    auto chain = [&previous](QWidget *w) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    };
    const auto chainSensorPage = [&] {
        chain(nPunti);
        for (int i = 0; i < pm::sensorRows; ++i) {
            chain(In_fisico[i]);
            chain(In_Volt[i]);
        }
    };
    const auto chainJunctionPage = [&] {
        chain(nPuntiG);
        for (int i = 0; i < pm::junctionRows; ++i) {
            chain(In_fisicoG[i]);
            chain(In_VoltG[i]);
        }
    };
    // The shown page comes first, then the buttons, then the page behind, so a forward Tab from
    // the last button enters the page behind (skipped while hidden) and loops back to the strip.
    if (junctionPageShown()) {
        chainJunctionPage();
        chain(Command1);
        chain(Command2);
        chainSensorPage();
    } else {
        chainSensorPage();
        chain(Command1);
        chain(Command2);
        chainJunctionPage();
    }
}

void PerPunti::connectHandlers()
{
    // The tab strip and both buttons use callback members rather than Qt signals; each forwards to
    // its handler.
    TabStrip1->Click = [this](int index) { TabStrip1_Click(index); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };

    // Every cell is wired the same way: leaving it rewrites a number in single precision, any edit
    // marks the editor data changed, and the event filter delivers clicks and arrow keys.
    const auto wire = [this](Column column, platform::TextBox *box, int row) {
        box->LostFocus = [this, column, row] { cellLostFocus(column, row); };
        box->Change = [] { state::editor().Dati_Modificati = true; };
        box->installEventFilter(this);
    };
    for (int i = 0; i < pm::sensorRows; ++i) {
        wire(Column::Fisico, In_fisico[i], i);
        wire(Column::Volt, In_Volt[i], i);
    }
    for (int i = 0; i < pm::junctionRows; ++i) {
        wire(Column::FisicoG, In_fisicoG[i], i);
        wire(Column::VoltG, In_VoltG[i], i);
    }

    nPunti->KeyPress = [this](int &key) { nPunti_KeyPress(key); };
    nPuntiG->KeyPress = [this](int &key) { nPuntiG_KeyPress(key); };
    nPunti->LostFocus = [this] { nPunti_LostFocus(); };
    nPuntiG->LostFocus = [this] { nPuntiG_LostFocus(); };
    // Enter is an editing key for the box itself; it reaches the key handler this way.
    connect(nPunti, &QLineEdit::returnPressed, this, [this] {
        int key = 13;
        nPunti_KeyPress(key);
    });
    connect(nPuntiG, &QLineEdit::returnPressed, this, [this] {
        int key = 13;
        nPuntiG_KeyPress(key);
    });
    // The count boxes are filtered as well, for mouse clicks and Backspace.
    nPunti->installEventFilter(this);
    nPuntiG->installEventFilter(this);
    // Return in a count field applies the count; anywhere else it is OK, and Escape Annulla,
    // on either page.
    nPunti->setKeepsReturn(true);
    nPuntiG->setKeepsReturn(true);
    useDialogKeys(Command1, Command2);
}

// Keys that no control took: Ctrl+Tab and its kin turn the page (with one page they do
// nothing) and put the focus on the page's first cell; the rest are the dialog's keys.
void PerPunti::keyPressEvent(QKeyEvent *event)
{
    // Any key that is not a page key goes to the form's own handler, which deals with the dialog
    // keys such as Return and Escape.
    const int step = pageStep(*event);
    if (step == 0) {
        platform::Form::keyPressEvent(event);
        return;
    }
    const int count = TabStrip1->count();
    if (count > 1) {
        // Adding count keeps the result non-negative: with two tabs, index 0 and step -1 give
        // (0-1+2)%2 = 1, and index 1 and step 1 give (1+1+2)%2 = 0.
        TabStrip1->setSelectedIndex((TabStrip1->SelectedIndex() + step + count) % count);
        // Only the sensor page's first cell is focused here; when the junction page is in front,
        // the focus is not set by this handler.
        if (!junctionPageShown())
            In_fisico[0]->SetFocus();
    }
    // The page key is accepted even with a single tab, so it goes no further.
    event->accept();
}

bool PerPunti::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A click in a count box selects its whole text, and a click in a cell selects and focuses it;
    // the event then still goes to the form's filter.
    if (type == QEvent::MouseButtonRelease) {
        if (watched == nPunti)
            nPunti_Click();
        else if (watched == nPuntiG)
            nPuntiG_Click();
        else if (auto *box = qobject_cast<platform::TextBox *>(watched))
            box->selectAllAndFocus(); // a click selects the cell
        return platform::Form::eventFilter(watched, event);
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return platform::Form::eventFilter(watched, event);

    auto *key = static_cast<QKeyEvent *>(event);
    // Backspace is an editing key: it passes, but it is a key pressed in the count field.
    if (type == QEvent::KeyPress && key->key() == Qt::Key_Backspace) {
        int code = 8;
        if (watched == nPunti)
            nPunti_KeyPress(code);
        else if (watched == nPuntiG)
            nPuntiG_KeyPress(code);
        return platform::Form::eventFilter(watched, event);
    }
    // Only the up and down arrows reach the cell handlers; any other key goes straight on.
    const int code = key->key() == Qt::Key_Up ? keyUp : key->key() == Qt::Key_Down ? keyDown : 0;
    if (code == 0)
        return platform::Form::eventFilter(watched, event);
    // The shift state is passed along, but the cell handlers ignore their third argument.
    const int shift = (key->modifiers() & Qt::ShiftModifier) ? 1 : 0;
    // The junction arrays are shorter, so they are compared only while i is below
    // pm::junctionRows.
    for (int i = 0; i < pm::sensorRows; ++i) {
        if (watched == In_fisico[i])
            type == QEvent::KeyPress ? In_fisico_KeyDown(i, code, shift) : In_fisico_KeyUp(i, code, shift);
        else if (watched == In_Volt[i])
            type == QEvent::KeyPress ? In_Volt_KeyDown(i, code, shift) : In_Volt_KeyUp(i, code, shift);
        else if (i < pm::junctionRows && watched == In_fisicoG[i])
            type == QEvent::KeyPress ? In_fisicoG_KeyDown(i, code, shift) : In_fisicoG_KeyUp(i, code, shift);
        else if (i < pm::junctionRows && watched == In_VoltG[i])
            type == QEvent::KeyPress ? In_VoltG_KeyDown(i, code, shift) : In_VoltG_KeyUp(i, code, shift);
    }
    // The form's filter is asked even for the arrows, so the box still receives the key.
    return platform::Form::eventFilter(watched, event);
}

// ---- load and filling ----

void PerPunti::Form_Load()
{
    // The captions; the cells, counts and rows come from the filling, which every opening
    // repeats.
    Max_Righe = Max_Punti = uint8_t(pm::maxPoints(state::editor().id.Classe_Disp));
    // Max_Righe and Max_Punti are set here too, and fillFromTables sets them again from the device
    // class on every opening.
    TabStrip1->setTabText(0, resText(164));
    for (platform::Label *l : {TxtPts1, TxtPts2, TxtPts3, TxtPtsG})
        l->setCaption(resText(166));
    for (platform::Label *l : {TxtFis1, TxtFis2, TxtFis3})
        l->setCaption(resText(167));
    TxtNpt->setCaption(resText(168));
    TxtNptG->setCaption(resText(168));
    fillFromTables();
}

void PerPunti::fillFromTables()
{
    auto &ed = state::editor();
    // The device class can change between openings, so the visible row limit is recomputed each
    // time.
    Max_Righe = Max_Punti = uint8_t(pm::maxPoints(ed.id.Classe_Disp));
    TxtFisG->setCaption((ed.Flag_Pgm & codec::kFlagFahrenheit) ? fahrenheitCaption : celsiusCaption);

    // pm::opening turns the stored tables and counts into what the pages show: the user count, the
    // junction count and whether the tables are empty.
    const pm::Opening o = pm::opening(
        {&ed.Punti_Fisico, &ed.Punti_Ingresso, ed.Num_Punti, ed.Punto_Aggiunto, ed.Num_Punti_Giunto}, Max_Punti);
    // Each cell takes its text once, so a filling that changes nothing changes no cell.
    for (int i = 0; i < Max_Righe; ++i) {
        // A row gets its stored value only when the tables are not empty and the row lies inside
        // the user count; every other row is blanked.
        const bool filled = !o.empty && i < o.userCount;
        In_fisico[i]->setText(filled ? platform::CStrSingle(ed.Punti_Fisico[i]) : QString());
        In_Volt[i]->setText(filled ? platform::CStrSingle(ed.Punti_Ingresso[i]) : QString());
        N_Punti[i]->setCaption(QString::number(i + 1));
        setNumberLabel(N_Punti[i], false);
        // Every row is greyed and locked first; Mostra_Punti and Mostra_Giunto then unlock what
        // the counts allow.
        lockCell(In_fisico[i], true);
        lockCell(In_Volt[i], true);
        if (i < pm::junctionRows) {
            const bool filledG = !o.empty && i < o.junctionCount;
            In_fisicoG[i]->setText(filledG ? platform::CStrSingle(ed.Giunto_Fisico[i]) : QString());
            In_VoltG[i]->setText(filledG ? platform::CStrSingle(ed.Giunto_Ingresso[i]) : QString());
            N_PuntiG[i]->setCaption(QString::number(i + 1));
            setNumberLabel(N_PuntiG[i], false);
            lockCell(In_fisicoG[i], true);
            lockCell(In_VoltG[i], true);
        }
    }
    nPunti->setText(QString::number(o.userCount));
    nPuntiG->setText(QString::number(o.junctionCount));
    nPunti->selectAll();
    nPuntiG->selectAll();

    // The derived counts go back to the editor state, which Mostra_Punti and Mostra_Giunto read,
    // so these writes come before those calls.
    ed.Num_Punti = o.sensor.numPunti;
    ed.Punto_Aggiunto = o.sensor.aggiunto;
    ed.Num_Punti_Giunto = int16_t(o.junctionCount);
    Mostra_Punti();
    Mostra_Giunto();
}

// Refills from the tables first, so every title and caption below goes over freshly filled cells.
void PerPunti::prepareForInput(bool junctionEnabled)
{
    fillFromTables();
    const auto &ed = state::editor();
    const int code = ed.Codice_Ingresso;
    const int flags = ed.Flag_Pgm;
    const QString prefix = QStringLiteral(" (Custom) ");
    // A wires suffix for the two resistance ranges; a wires value outside 0..2 adds nothing.
    const auto wires = [flags]() -> QString {
        switch (flags & codec::kFlagWiresMask) {
        case 0: return resText(49);
        case 1: return resText(50);
        case 2: return resText(51);
        default: return QString();
        }
    };
    QString electrical, physical, title;
    // Each input-code range picks the electrical and physical column headers and a title; a code
    // in none of these ranges matches nothing.
    if (code >= 1 && code <= 20) {
        electrical = QStringLiteral("mV"), physical = QStringLiteral("Temp");
        title = prefix + resText(31);
    } else if (code >= 21 && code <= 24) {
        electrical = QStringLiteral("Ohm"), physical = QStringLiteral("Temp");
        title = prefix + resText(32) + wires();
    } else if (code >= 31 && code <= 33) {
        electrical = QStringLiteral("%"), physical = QStringLiteral("% Lin.");
        title = prefix + resText(33);
    } else if (code == 36) {
        electrical = QStringLiteral("mV"), physical = QStringLiteral("mV Lin.");
        title = prefix + resText(34);
    } else if (code >= 46 && code <= 50) {
        electrical = QStringLiteral("mA"), physical = QStringLiteral("mA Lin.");
        title = prefix + resText(35);
    } else if (code == 51) {
        electrical = QStringLiteral("Ohm"), physical = QStringLiteral("Ohm Lin.");
        title = prefix + resText(154) + wires();
    }
    // With no match the title stays empty, so the headers and title keep their earlier captions.
    if (!title.isEmpty()) {
        for (platform::Label *l : {Ingresso1, Ingresso2, Ingresso3})
            l->setCaption(electrical);
        for (platform::Label *l : {TxtFis1, TxtFis2, TxtFis3})
            l->setCaption(physical);
        Titolo->setCaption(title);
    }
    Command2->setCaption(resText(144));

    // The second tab is always removed first, switching to page 0 if it is current, so a page that
    // no longer applies is never left in front.
    if (TabStrip1->count() == 2) {
        if (TabStrip1->currentIndex() == 1)
            TabStrip1->setSelectedIndex(0);
        TabStrip1->removeTab(1);
    }
    // The junction tab comes back only when codec::Has_Junction_Page allows it, and the title then
    // gets an extra suffix.
    if (codec::Has_Junction_Page(code >= 1 && code <= 20, (flags & codec::kFlagCjcInterno) != 0, junctionEnabled)) {
        if (TabStrip1->count() == 1)
            TabStrip1->addTab(resText(165));
        Titolo->setCaption(Titolo->Caption() + QStringLiteral(" ") + resText(209));
        TabStrip1->setTabText(1, resText(165));
    }
}

QString PerPunti::junctionTemperatureText(int row)
{
    // While hidden, the cells may be stale, so they are refilled from the tables; while shown, the
    // typed text is returned as it stands.
    if (!isVisible())
        fillFromTables();
    // A row outside the junction rows gives an empty string.
    return row >= 0 && row < pm::junctionRows ? In_fisicoG[row]->Text() : QString();
}

QString PerPunti::junctionMillivoltText(int row)
{
    if (!isVisible())
        fillFromTables();
    return row >= 0 && row < pm::junctionRows ? In_VoltG[row]->Text() : QString();
}

// ---- layout of the pages ----

void PerPunti::setNumberLabel(platform::Label *l, bool blackText)
{
    // Black marks a row that takes points; greyed marks one beyond the count or the limit.
    l->setForeColor(blackText ? black_ : greyed_);
}

void PerPunti::Mostra_Punti()
{
    const auto &ed = state::editor();
    // Numbers from Max_Righe-1 up are hidden; Max_Righe-1 is shown again by the next loop, so in
    // the end only the numbers from Max_Righe up stay hidden.
    for (int i = Max_Righe - 1; i < pm::sensorRows; ++i)
        N_Punti[i]->hide();
    // Every row within the class limit is first shown, in black, and unlocked.
    for (int i = 0; i < Max_Righe; ++i) {
        setNumberLabel(N_Punti[i], true);
        N_Punti[i]->show();
        In_fisico[i]->show();
        In_Volt[i]->show();
        lockCell(In_fisico[i], false);
        lockCell(In_Volt[i], false);
    }
    // Cells at and beyond the sensor count are hidden while their number stays, greyed; a negative
    // count is treated as zero.
    for (int i = std::max<int>(ed.Num_Punti, 0); i < pm::sensorRows; ++i) {
        In_fisico[i]->hide();
        In_Volt[i]->hide();
        setNumberLabel(N_Punti[i], false);
    }
    // With an added point, the last counted row is hidden and greyed: with Num_Punti 6 the row at
    // index 5, numbered 6, is left for OK to compute.
    const int extrapolated = ed.Num_Punti - 1;
    if (ed.Punto_Aggiunto && extrapolated >= 0 && extrapolated < pm::sensorRows) {
        In_fisico[extrapolated]->hide();
        In_Volt[extrapolated]->hide();
        setNumberLabel(N_Punti[extrapolated], false);
    }
}

void PerPunti::Mostra_Giunto()
{
    const auto &ed = state::editor();
    // Junction rows are never hidden: all are unlocked, then those from the count up are greyed
    // and locked again.
    for (int i = 0; i < pm::junctionRows; ++i) {
        setNumberLabel(N_PuntiG[i], true);
        lockCell(In_fisicoG[i], false);
        lockCell(In_VoltG[i], false);
    }
    for (int i = std::max<int>(ed.Num_Punti_Giunto, 0); i < pm::junctionRows; ++i) {
        setNumberLabel(N_PuntiG[i], false);
        lockCell(In_fisicoG[i], true);
        lockCell(In_VoltG[i], true);
    }
    // The focus moves only when the junction page is in front.
    if (!junctionPageShown())
        return;
    // A count applied as the focus leaves its box lets the focus go where the user sent it
    // (Tab to the tab strip, say), unless the new count locked that row; the count's Enter
    // and the turn of the page bring it to the first cell.
    QWidget *goingTo = QApplication::focusWidget();
    // The first junction cell takes the focus unless the count is being applied on leaving its box
    // and the focus went to an enabled widget of this dialog other than the count itself.
    if (!leavingJunctionCount_ || !goingTo || goingTo == nPuntiG || !isAncestorOf(goingTo) || !goingTo->isEnabled())
        In_fisicoG[0]->SetFocus();
}

bool PerPunti::junctionPageShown() const
{
    // The junction page is in front exactly when its frame is not hidden.
    return !Scheda[0]->isHidden();
}

void PerPunti::TabStrip1_Click(int index)
{
    // Tab 1 is the junction page; its rows are refreshed on every switch to it, and the buttons
    // follow the page either way.
    if (index == 1) {
        Scheda[0]->show();
        Scheda[1]->hide();
        putButtonsOnShownPage();
        Mostra_Giunto();
    } else {
        Scheda[1]->show();
        Scheda[0]->hide();
        putButtonsOnShownPage();
    }
}

// ---- cells ----

platform::TextBox *PerPunti::cellAt(Column column, int row) const
{
    // Gives null for a row outside its column, so callers can pass any index.
    switch (column) {
    case Column::Fisico: return row >= 0 && row < pm::sensorRows ? In_fisico[row] : nullptr;
    case Column::Volt: return row >= 0 && row < pm::sensorRows ? In_Volt[row] : nullptr;
    case Column::FisicoG: return row >= 0 && row < pm::junctionRows ? In_fisicoG[row] : nullptr;
    case Column::VoltG: return row >= 0 && row < pm::junctionRows ? In_VoltG[row] : nullptr;
    }
    return nullptr;
}

void PerPunti::cellLostFocus(Column column, int row)
{
    platform::TextBox *box = cellAt(column, row);
    double value = 0;
    // A number goes back as its single; other text, and a number a single cannot hold, stays.
    if (!box || !platform::tryCDbl(box->Text(), value))
        return;
    try {
        // A round trip through single precision shows the value as the table will store it; a
        // number beyond the single range throws and leaves the text untouched.
        box->setText(platform::CStrSingle(platform::CSng(box->Text())));
    } catch (const platform::RunTimeError &) {
    }
}

void PerPunti::focusCell(Column column, int row)
{
    platform::TextBox *box = cellAt(column, row);
    // A hidden or locked row cannot take the focus; the key then does nothing.
    if (box && !box->isHidden() && box->isEnabled())
        box->SetFocus();
}

void PerPunti::cellKeyDown(Column column, int row, int keyCode)
{
    if (keyCode != keyDown)
        return;
    // Sensor rows stop at the class limit and junction rows at their full count; down from the
    // last row does nothing, so with Max_Righe 20 row 19 stays.
    const int rows = column == Column::Fisico || column == Column::Volt ? Max_Righe : pm::junctionRows;
    if (row < rows - 1)
        focusCell(column, row + 1);
}

void PerPunti::cellKeyUp(Column column, int row, int keyCode)
{
    // The first row has nothing above it, and a hidden or locked target leaves the focus where it
    // is.
    if (keyCode == keyUp && row >= 1)
        focusCell(column, row - 1);
}

void PerPunti::In_fisico_KeyDown(int Index, int KeyCode, int)
{
    cellKeyDown(Column::Fisico, Index, KeyCode);
}
void PerPunti::In_Volt_KeyDown(int Index, int KeyCode, int)
{
    cellKeyDown(Column::Volt, Index, KeyCode);
}
void PerPunti::In_fisicoG_KeyDown(int Index, int KeyCode, int)
{
    cellKeyDown(Column::FisicoG, Index, KeyCode);
}
void PerPunti::In_VoltG_KeyDown(int Index, int KeyCode, int)
{
    cellKeyDown(Column::VoltG, Index, KeyCode);
}
void PerPunti::In_fisico_KeyUp(int Index, int KeyCode, int)
{
    cellKeyUp(Column::Fisico, Index, KeyCode);
}
void PerPunti::In_Volt_KeyUp(int Index, int KeyCode, int)
{
    cellKeyUp(Column::Volt, Index, KeyCode);
}
void PerPunti::In_fisicoG_KeyUp(int Index, int KeyCode, int)
{
    cellKeyUp(Column::FisicoG, Index, KeyCode);
}
void PerPunti::In_VoltG_KeyUp(int Index, int KeyCode, int)
{
    cellKeyUp(Column::VoltG, Index, KeyCode);
}

// ---- counts ----

bool PerPunti::Tasto_Valido(int16_t KeyAscii)
{
    // Digits, minus, Backspace and Enter, by ASCII code; every other key is dropped.
    return (KeyAscii >= 48 && KeyAscii <= 57) || KeyAscii == 45 || KeyAscii == 8 || KeyAscii == 13;
}

void PerPunti::nPunti_Click()
{
    nPunti->setSelection(0, int(nPunti->Text().size()));
}
void PerPunti::nPuntiG_Click()
{
    nPuntiG->setSelection(0, int(nPuntiG->Text().size()));
}

void PerPunti::nPunti_KeyPress(int &KeyAscii)
{
    // The data is marked changed on every key, even one that is then dropped.
    state::editor().Dati_Modificati = true;
    if (!Tasto_Valido(int16_t(KeyAscii))) {
        KeyAscii = 0;
        return;
    }
    // Enter applies the count; when the text is no number, the box is reselected so it can be
    // retyped.
    if (KeyAscii == 13 && applySensorCount() == Applied::NotACount)
        nPunti->selectAllAndFocus();
}

void PerPunti::nPuntiG_KeyPress(int &KeyAscii)
{
    state::editor().Dati_Modificati = true;
    if (!Tasto_Valido(int16_t(KeyAscii))) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == 13 && applyJunctionCount() == Applied::NotACount)
        nPuntiG->selectAllAndFocus();
}

void PerPunti::nPunti_LostFocus()
{
    // A text that is no count stays marked while the focus moves on.
    if (applySensorCount() == Applied::NotACount)
        nPunti->setSelection(0, int(nPunti->Text().size()));
}

void PerPunti::nPuntiG_LostFocus()
{
    // While the junction page is behind, leaving the box resets its text to 2 and applies nothing.
    if (!junctionPageShown()) {
        nPuntiG->setText(QStringLiteral("2"));
        return;
    }
    // The flag is true only during this apply, and Mostra_Giunto reads it to let the focus go
    // where the user sent it.
    leavingJunctionCount_ = true;
    const Applied applied = applyJunctionCount();
    leavingJunctionCount_ = false;
    if (applied == Applied::NotACount) {
        // Text that is no count is replaced by 2 and reselected, but the 2 is not applied to the
        // editor state.
        nPuntiG->setText(QStringLiteral("2"));
        nPuntiG->selectAllAndFocus();
    }
}

PerPunti::Applied PerPunti::applySensorCount()
{
    auto &ed = state::editor();
    // An empty box counts as zero.
    if (nPunti->Text().isEmpty())
        nPunti->setText(QStringLiteral("0"));
    const pm::CountReading r = pm::readCount(nPunti->Text(), Max_Punti, true);
    if (r.outcome == pm::CountOutcome::NotANumber)
        return Applied::NotACount;
    if (r.outcome == pm::CountOutcome::OutOfRange) {
        // The out-of-range message names the largest count, and the box is reselected for
        // retyping.
        platform::MsgBoxEmptyTitle(resText(170) + platform::Str(Max_Punti), platform::IconExclamation);
        nPunti->selectAllAndFocus();
        return Applied::Refused;
    }
    // pm::sensorCount turns the typed count into the stored count, the added-point flag and the
    // extrapolated row, if any.
    const pm::SensorCount c = pm::sensorCount(r.value);
    ed.Num_Punti = c.numPunti;
    ed.Punto_Aggiunto = c.aggiunto;
    if (c.extrapolatedRow >= 0) {
        // The extrapolated row is cleared, so only OK fills it, from the first and last given
        // points.
        In_fisico[c.extrapolatedRow]->setText(QString());
        In_Volt[c.extrapolatedRow]->setText(QString());
    }
    Mostra_Punti();
    return Applied::Done;
}

PerPunti::Applied PerPunti::applyJunctionCount()
{
    if (nPuntiG->Text().isEmpty())
        nPuntiG->setText(QStringLiteral("0"));
    const pm::CountReading r = pm::readCount(nPuntiG->Text(), pm::junctionRows, false);
    if (r.outcome == pm::CountOutcome::NotANumber)
        return Applied::NotACount;
    if (r.outcome == pm::CountOutcome::OutOfRange) {
        platform::MsgBoxEmptyTitle(resText(170) + platform::Str(pm::junctionRows), platform::IconExclamation);
        nPuntiG->selectAllAndFocus();
        return Applied::Refused;
    }
    // Only the count is stored here; the junction cells reach the tables only on OK.
    state::editor().Num_Punti_Giunto = int16_t(r.value);
    Mostra_Giunto();
    return Applied::Done;
}

// ---- checks ----

QStringList PerPunti::texts(Column column) const
{
    QStringList out;
    // Every row is read, hidden or locked ones included, so the checks receive the whole column.
    const int rows = column == Column::Fisico || column == Column::Volt ? pm::sensorRows : pm::junctionRows;
    for (int i = 0; i < rows; ++i)
        out << cellAt(column, i)->Text();
    return out;
}

// Always returns true, so a caller's return showFailure(...) reports the failure. For message 152
// on the junction page the tab turns before the box, and for the others after it.
bool PerPunti::showFailure(int message, bool withLargest, int largest, bool junctionPage, platform::TextBox *field)
{
    QString text = resText(message);
    if (withLargest)
        text += platform::Str(largest);
    // The out-of-range message has no icon and the application's title; the others the
    // exclamation icon and an empty title.
    if (junctionPage && message == 152)
        TabStrip1->setSelectedIndex(1);
    if (message == 152)
        platform::MsgBox(text, platform::ButtonsOk);
    else
        platform::MsgBoxEmptyTitle(text, platform::IconExclamation);
    if (junctionPage && message != 152)
        TabStrip1->setSelectedIndex(1);
    if (field)
        field->selectAllAndFocus();
    return true;
}

namespace {
// Maps a failure to the box that gets the focus; the row index is used as the check gave it.
platform::TextBox *fieldOf(const pm::Failure &f, const PerPunti &d)
{
    switch (f.field) {
    case pm::Field::nPunti: return d.nPunti;
    case pm::Field::In_fisico: return d.In_fisico[f.row];
    case pm::Field::In_Volt: return d.In_Volt[f.row];
    case pm::Field::In_fisicoG: return d.In_fisicoG[f.row];
    case pm::Field::In_VoltG: return d.In_VoltG[f.row];
    }
    return nullptr;
}
} // namespace

bool PerPunti::Verifica_Punti()
{
    // A null result means the counts and the electrical column passed.
    const auto f = pm::verificaPunti(nPunti->Text(), texts(Column::Volt), Max_Punti);
    if (!f)
        return false;
    return showFailure(f->message, f->withLargest, Max_Punti, f->junctionPage, fieldOf(*f, *this));
}

bool PerPunti::checkPhysicalPoints()
{
    // The count is read from the box text, which applySensorCount has already validated when OK
    // calls this.
    const int n = platform::CInt(platform::CDbl(nPunti->Text()));
    const auto f = pm::checkPhysicalPoints(texts(Column::Fisico), texts(Column::Volt), n);
    if (!f)
        return false;
    return showFailure(f->message, f->withLargest, Max_Punti, f->junctionPage, fieldOf(*f, *this));
}

bool PerPunti::Verifica_Giunto()
{
    const auto &ed = state::editor();
    const auto f = pm::verificaGiunto(texts(Column::FisicoG), texts(Column::VoltG), ed.Num_Punti_Giunto,
                                      (ed.Flag_Pgm & codec::kFlagFahrenheit) != 0);
    if (!f)
        return false;
    return showFailure(f->message, f->withLargest, pm::junctionRows, f->junctionPage, fieldOf(*f, *this));
}

// ---- OK and Annulla ----

void PerPunti::Command1_Click()
{
    auto &ed = state::editor();

    // The sensor count as the field shows it takes effect first, so the check and the store
    // never reach past the rows the pages hold. Then both checks run before anything is kept.
    if (applySensorCount() == Applied::Refused)
        return;
    // The physical check runs only when the first check passed, and either failure keeps the
    // dialog open with nothing stored.
    if (Verifica_Punti() || checkPhysicalPoints())
        return;
    // The junction points are checked and stored only while the second tab exists.
    const bool junction = TabStrip1->count() == 2;
    if (junction && Verifica_Giunto())
        return;

    const int n = platform::CInt(platform::CDbl(nPunti->Text()));
    const int m = ed.Num_Punti_Giunto;
    // The whole table up to the class limit is zeroed first, so points beyond the new count don't
    // survive from an earlier edit.
    for (int i = 0; i < Max_Punti; ++i) {
        ed.Punti_Fisico[i] = 0;
        ed.Punti_Ingresso[i] = 0;
    }
    for (int i = 0; i < n; ++i) {
        ed.Punti_Fisico[i] = platform::CSng(In_fisico[i]->Text());
        ed.Punti_Ingresso[i] = platform::CSng(In_Volt[i]->Text());
    }
    if (junction) {
        for (int i = 0; i < pm::junctionRows; ++i) {
            ed.Giunto_Fisico[i] = 0;
            ed.Giunto_Ingresso[i] = 0;
        }
        // The junction count comes from the editor state, which applyJunctionCount keeps.
        for (int i = 0; i < m; ++i) {
            ed.Giunto_Fisico[i] = platform::CSng(In_fisicoG[i]->Text());
            ed.Giunto_Ingresso[i] = platform::CSng(In_VoltG[i]->Text());
        }
    }

    // Ultimo_Punto is the index of the last point: a count of 6 gives 5.
    ed.Ultimo_Punto = int16_t(ed.Num_Punti - 1);
    if (ed.Punto_Aggiunto) {
        const int u = ed.Ultimo_Punto;
        // Pairs each column of cells with its table, so both columns are extrapolated by one loop.
        const struct {
            std::array<platform::TextBox *, 29> &cells;
            std::array<float, 30> &table;
        } columns[] = {{In_fisico, ed.Punti_Fisico}, {In_Volt, ed.Punti_Ingresso}};
        for (const auto &c : columns) {
            // With Ultimo_Punto 5, cells 0 and 4 feed pm::extrapolate, and the result goes to cell
            // 5; the table takes the single parsed from that text, so cell and table agree.
            const double first = platform::CDbl(c.cells[0]->Text());
            const double last = platform::CDbl(c.cells[u - 1]->Text());
            c.cells[u]->setText(platform::CStr(pm::extrapolate(first, last)));
            c.table[u] = platform::CSng(c.cells[u]->Text());
        }
    }

    // The dialog is hidden before the Program window is updated and the dialog unloaded.
    Hide();
    ed.Ultimo_Punto_Giunto = int16_t(ed.Num_Punti_Giunto - 1);
    window_registry::setMenuEnabled(window_registry::mainWindow().lingua, true);
    // The Program window is updated only if it already exists; peek does not create it.
    if (Program *program = ProgramForm().peek()) {
        program->Strumento->setEnabled(false);
        program->Tipo->setEnabled(false);
        program->pt->setEnabled(false);
        program->fili->setEnabled(true);
        program->CtlRangeIn->setTextMinP(In_fisico[0]->Text());
        // The input range takes the first and the n-th physical cells as its ends.
        program->CtlRangeIn->setTextMaxP(In_fisico[n - 1]->Text());
    }
    closeDialog();
}

void PerPunti::Command2_Click()
{
    // Annulla clears Custom and re-enables the four controls that OK leaves disabled, then unloads
    // like OK.
    Program *program = ProgramForm().peek();
    if (program)
        program->Custom->setValue(0);
    window_registry::setMenuEnabled(window_registry::mainWindow().lingua, true);
    if (program)
        for (QWidget *w :
             std::initializer_list<QWidget *>{program->Strumento, program->Tipo, program->pt, program->fili})
            w->setEnabled(true);
    closeDialog();
}

void PerPunti::closeDialog()
{
    // Unloading through the shared instance means the next opening builds and fills the dialog
    // afresh.
    PerPuntiForm().unload();
}
