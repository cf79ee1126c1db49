#include "editor/program.h"

#include "codec/configuration.h"
#include "codec/device_identity.h"
#include "editor/ctlrange.h"
#include "editor/device_lists.h"
#include "editor/perpunti.h"
#include "link/device_reads.h"
#include "link/serial_link.h"
#include "link_ui/connection_test.h"
#include "link_ui/serial_window.h"
#include "link_ui/windows.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/pictures.h"
#include "platform/resources.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"
#include "state/window_calls.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

using state::resText;

namespace {

constexpr unsigned red = 0xFF0000;
constexpr unsigned lightGrey = 0xE0E0E0;

// Frames hold their own caption label, so their group titles stay empty.
platform::Frame *frame(QWidget *parent)
{
    return new platform::Frame(QString(), parent);
}

template <class T> T *make(QWidget *parent)
{
    return new T(parent);
}

platform::Label *label(QWidget *parent, const QString &caption = QString())
{
    return new platform::Label(caption, parent);
}

platform::CommandButton *squareButton(QWidget *parent)
{
    auto *b = new platform::CommandButton(QString(), parent);
    b->setFixedSize(18, 18);
    return b;
}

} // namespace

Program::Program(QWidget *parent) : platform::Form(parent, parent ? Qt::Widget : Qt::Window)
{
    buildLayout();
    buildGuidePanel();
    connectHandlers();
    registerControls();
}

Program::~Program()
{
    clearRegistration();
    delete Modo; // not a widget: the buttons themselves go with their frame
}

platform::FormInstance<Program> &ProgramForm()
{
    static platform::FormInstance<Program> instance;
    return instance;
}

// ---- layout ----

// The window is built frame by frame, in the order its controls are created (which is also
// the order Tab moves through them); each helper builds one frame and its controls.
void Program::buildLayout()
{
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);

    Picture1 = new QLabel(this);
    Picture1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    top->addWidget(Picture1, 0, Qt::AlignTop);

    cont_tot = new QWidget(this);
    top->addWidget(cont_tot, 1);
    auto *contGrid = new QGridLayout(cont_tot);
    contGrid->setContentsMargins(0, 0, 0, 0);

    buildDeviceFrame();
    buildModeFrame();
    buildActivityFrame();
    Command1 = new platform::CommandButton(QString(), cont_tot);
    Command1->setIcon(platform::resourceIcon(28));
    Command1->setIconSize(QSize(32, 32));
    cmd_serial = new platform::CommandButton(QStringLiteral("Serial Number"), cont_tot);

    contGrid->addWidget(Frame3, 0, 0);
    contGrid->addWidget(Frame6, 0, 1);
    contGrid->addWidget(Frame13, 0, 2);
    contGrid->addWidget(Command1, 0, 3);
    contGrid->addWidget(cmd_serial, 0, 4);

    Frame4 = frame(cont_tot);
    contGrid->addWidget(Frame4, 1, 0, 1, 5);
    auto *grid4 = new QGridLayout(Frame4);

    buildProgrammingPanel();
    buildMeasurementPanel();
    buildInformationFrame();
    Command3 = new platform::CommandButton(QString(), Frame4);
    Command3->setIcon(platform::resourceIcon(29));
    Command3->setIconSize(QSize(32, 32));

    grid4->addWidget(Ingr, 0, 0, 2, 1);
    grid4->addWidget(frm_disp, 0, 0, 2, 1);
    grid4->addWidget(Frame8, 0, 1);
    grid4->addWidget(Command3, 1, 1, Qt::AlignLeft);
    keepPanelsInPlace();

    // The guided procedure's hint panel floats over the window at the places it moves to.
    OperGuid = frame(this);
    OperGuid->setFixedSize(platform::twips(2655), platform::twips(2055));
    OperGuid->hide();
}

void Program::buildDeviceFrame()
{
    Frame3 = frame(cont_tot);
    auto *l = new QVBoxLayout(Frame3);
    Label1 = label(Frame3);
    txtMod = make<platform::MultiText>(Frame3);
    txtMod->setLocked(true);
    // Read-only text with no caret: as a Tab stop it would take the focus and show nothing.
    txtMod->setFocusPolicy(Qt::ClickFocus);
    txtMod->setMinimumWidth(260);
    // Room for the longest device name and its identification line, so no device's
    // text scrolls and the box never resizes the frames below.
    txtMod->setVisibleLines(editor::mostDeviceTextLines());
    l->addWidget(Label1);
    l->addWidget(txtMod);
}

void Program::buildModeFrame()
{
    Frame6 = frame(cont_tot);
    auto *l = new QVBoxLayout(Frame6);
    Label10 = label(Frame6);
    Modo = new platform::OptionArray(2, Frame6);
    l->addWidget(Label10);
    l->addWidget(Modo->at(0));
    l->addWidget(Modo->at(1));
}

void Program::buildActivityFrame()
{
    Frame13 = frame(cont_tot);
    auto *l = new QVBoxLayout(Frame13);
    Spia = new platform::Shape(platform::Shape::Circle, Frame13);
    Spia->setFillColor(red);
    l->addWidget(Spia, 0, Qt::AlignCenter);
}

// ---- the programming panel ----

void Program::buildProgrammingPanel()
{
    Ingr = frame(Frame4);
    auto *ingrGrid = new QGridLayout(Ingr);

    buildInputTypeFrame();
    buildInputOptionsFrame();
    CtlRangeIn = new CtlRange(Ingr);
    // Each row in its layout's order, left to right, which is also its Tab order.
    buildOutputTypeFrame();
    buildOutputOptionsFrame();
    CtlRangeOut = new CtlRange(Ingr);
    buildAdjustmentsFrame();
    reserveRangeWidths();
    fixListWidths();

    ingrGrid->addWidget(Frame10, 0, 0);
    ingrGrid->addWidget(Frame1, 0, 1);
    ingrGrid->addWidget(CtlRangeIn, 0, 2, Qt::AlignTop);
    ingrGrid->addWidget(VusciteF, 1, 0);
    ingrGrid->addWidget(Unitadimisura, 1, 1);
    ingrGrid->addWidget(CtlRangeOut, 1, 2, Qt::AlignTop);
    ingrGrid->addWidget(Ranges, 2, 0, 1, 3);
}

void Program::buildInputTypeFrame()
{
    Frame10 = frame(Ingr);
    auto *l = new QGridLayout(Frame10);
    Label7 = label(Frame10);
    Strumento = make<platform::ComboList>(Frame10);
    // The three type lists share one place: only one of them shows at a time.
    Tipo = make<platform::ComboList>(Frame10);
    pt = make<platform::ComboList>(Frame10);
    TypePot = make<platform::ComboList>(Frame10);
    fili = make<platform::ComboList>(Frame10);
    l->addWidget(Label7, 0, 0);
    l->addWidget(Strumento, 1, 0);
    l->addWidget(Tipo, 2, 0);
    l->addWidget(pt, 2, 0);
    l->addWidget(TypePot, 2, 0);
    l->addWidget(fili, 3, 0);
    l->setRowStretch(4, 1);
    // The type lists lie at one place; the thermocouple's is the design's.
    TypePot->hide();
}

void Program::buildInputOptionsFrame()
{
    Frame1 = frame(Ingr);
    auto *g = new QGridLayout(Frame1);
    Label6 = label(Frame1);
    Linear = new platform::CheckBox(QString(), Frame1);
    Giunto[0] = new platform::CheckBox(QString(), Frame1);
    // Ticked by design: the load captions it "internal", and the caption follows the box.
    Giunto[0]->setChecked(true);
    Custom = new platform::CheckBox(QStringLiteral("Custom"), Frame1);
    Label22 = label(Frame1);
    // Its row is the frame's widest: room for the caption of either language, so that a
    // language switch widens neither the frame nor the window.
    int offsetCaption = 0;
    for (const int offset : {0, 300})
        offsetCaption =
            std::max(offsetCaption, Label22->fontMetrics().horizontalAdvance(platform::LoadResString(offset + 242)));
    Label22->setMinimumWidth(offsetCaption);
    valore_offset_cjc = make<platform::TextBox>(Frame1);
    valore_offset_cjc->setText(QStringLiteral("0"));
    umis = squareButton(Frame1);
    Label5 = label(Frame1);
    BrkOnOff = squareButton(Frame1);
    Label9 = label(Frame1);
    Label24 = label(Frame1, QStringLiteral("Brk lev."));
    lev_brk_856 = make<platform::ComboList>(Frame1);
    lev_brk_856->setEditable(true);
    // A typed level is an entry of the box, never a new item of the list: the break
    // button and the decoder rebuild the list's two items and restore the selected one.
    lev_brk_856->setInsertPolicy(QComboBox::NoInsert);
    SmChk = new platform::CheckBox(QStringLiteral("Filter"), Frame1);
    Label23 = label(Frame1, QStringLiteral("Damping (s):"));
    valore_damp = make<platform::TextBox>(Frame1);
    valore_damp->setText(QStringLiteral("0"));
    button_up = new platform::CommandButton(QStringLiteral("+"), Frame1);
    buttondown = new platform::CommandButton(QStringLiteral("-"), Frame1);
    button_up->setFixedWidth(24);
    buttondown->setFixedWidth(24);

    int r = 0;
    g->addWidget(Label6, r++, 0, 1, 4);
    g->addWidget(Linear, r++, 0, 1, 4);
    g->addWidget(Giunto[0], r++, 0, 1, 4);
    g->addWidget(Custom, r++, 0, 1, 4);
    g->addWidget(Label22, r, 0, 1, 2);
    g->addWidget(valore_offset_cjc, r++, 2, 1, 2);
    g->addWidget(umis, r, 0);
    g->addWidget(Label5, r++, 1, 1, 3);
    g->addWidget(BrkOnOff, r, 0);
    g->addWidget(Label9, r++, 1, 1, 3);
    g->addWidget(Label24, r, 0, 1, 2);
    g->addWidget(lev_brk_856, r++, 2, 1, 2);
    g->addWidget(SmChk, r++, 0, 1, 4);
    g->addWidget(Label23, r, 0, 1, 2);
    g->addWidget(valore_damp, r, 2);
    auto *steps = new QHBoxLayout;
    steps->addWidget(button_up);
    steps->addWidget(buttondown);
    g->addLayout(steps, r++, 3);
    g->setRowStretch(r, 1);
    // Shown by the input-kind handler: the damping only on the models that have it.
    for (QWidget *w : std::initializer_list<QWidget *>{Label23, valore_damp, button_up, buttondown})
        w->hide();
}

void Program::buildOutputTypeFrame()
{
    VusciteF = frame(Ingr);
    auto *l = new QVBoxLayout(VusciteF);
    Label16 = label(VusciteF);
    Vuscite = make<platform::ComboList>(VusciteF);
    l->addWidget(Label16);
    l->addWidget(Vuscite);
    l->addStretch();
}

void Program::buildOutputOptionsFrame()
{
    Unitadimisura = frame(Ingr);
    auto *g = new QGridLayout(Unitadimisura);
    Label11 = label(Unitadimisura);
    ExitVers = squareButton(Unitadimisura);
    Label15 = label(Unitadimisura);
    Soglie = new platform::CommandButton(QString(), Unitadimisura);
    g->addWidget(Label11, 0, 0, 1, 2);
    g->addWidget(ExitVers, 1, 0);
    g->addWidget(Label15, 1, 1);
    g->addWidget(Soglie, 2, 0, 1, 2);
    g->setRowStretch(3, 1);
}

void Program::buildAdjustmentsFrame()
{
    Ranges = frame(Ingr);
    auto *g = new QGridLayout(Ranges);
    Label4 = label(Ranges);
    Label17 = label(Ranges, QStringLiteral("Zero"));
    AdjMax = make<platform::TextBox>(Ranges);
    AdjMax->setText(QStringLiteral("0"));
    AdjMax->setMaximumWidth(60);
    Slider3 = make<platform::Slider>(Ranges);
    Label18 = label(Ranges, QStringLiteral("Span"));
    AdjMin = make<platform::TextBox>(Ranges);
    AdjMin->setText(QStringLiteral("0"));
    AdjMin->setMaximumWidth(60);
    Slider4 = make<platform::Slider>(Ranges);
    for (platform::Slider *s : {Slider3, Slider4}) {
        s->setMin(-codec::kRegulatorSliderEnd);
        s->setMax(codec::kRegulatorSliderEnd);
        s->setSingleStep(1);
        s->setPageStep(5);
        s->setValue(0);
    }
    g->addWidget(Label4, 0, 0, 1, 3);
    g->addWidget(Label17, 1, 0, 1, 3);
    g->addWidget(AdjMax, 2, 0);
    g->addWidget(label(Ranges, QStringLiteral("%")), 2, 1);
    g->addWidget(Slider3, 2, 2);
    g->addWidget(Label18, 3, 0, 1, 3);
    g->addWidget(AdjMin, 4, 0);
    g->addWidget(label(Ranges, QStringLiteral("%")), 4, 1);
    g->addWidget(Slider4, 4, 2);
    g->setRowStretch(5, 1);
}

// Both range controls get the width their widest captions need (either language), so the
// panel keeps its layout whatever input, output and unit they show.
void Program::reserveRangeWidths()
{
    QStringList captions{QStringLiteral("% Max"),           QStringLiteral("% Min"),
                         QStringLiteral("Ohm Max"),         QStringLiteral("Ohm Min"),
                         QStringLiteral("-328/ 3308/ 180"), QStringLiteral("-1000/ 10000/ 100")};
    for (const int offset : {0, 300})
        for (const int id : {94, 95, 96, 97, 98, 99, 208, 215})
            captions << platform::LoadResString(offset + id);
    const QStringList units{QStringLiteral("°C"),  QStringLiteral("°F"), QStringLiteral("mV"), QStringLiteral("mA"),
                            QStringLiteral("Ohm"), QStringLiteral("%"),  QStringLiteral("V")};
    CtlRangeIn->reserveWidth(captions, units);
    CtlRangeOut->reserveWidth(captions, units);
}

// The lists are refilled for each family and language and their types swap with the input
// kind; one width that holds every entry keeps the panel's width the same through all that.
void Program::fixListWidths()
{
    auto *probe = new QComboBox(Frame10);
    probe->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    int widest = 0;
    for (const QString &entry : editor::everyListEntry()) {
        probe->clear();
        probe->addItem(entry);
        widest = std::max(widest, probe->sizeHint().width());
    }
    delete probe;
    for (platform::ComboList *list : {Strumento, Tipo, pt, TypePot, fili, Vuscite})
        list->setFixedWidth(widest);
}

// ---- the measurement panel ----

void Program::buildMeasurementPanel()
{
    frm_disp = frame(Frame4);
    auto *dispGrid = new QGridLayout(frm_disp);
    buildReadingFrames();
    ProgressBar1 = make<platform::ProgressBar>(frm_disp);
    Label19 = label(frm_disp);
    Label20 = label(frm_disp);
    for (platform::Label *mark : {Label19, Label20}) {
        mark->setFixedSize(14, 14);
        mark->setBackColor(lightGrey);
    }
    buildTripLampsFrame();
    dispGrid->addWidget(Frame2, 0, 0, 1, 3);
    dispGrid->addWidget(Frame9, 1, 0, 1, 3);
    dispGrid->addWidget(Label19, 2, 0);
    dispGrid->addWidget(ProgressBar1, 2, 1);
    dispGrid->addWidget(Label20, 2, 2);
    dispGrid->addWidget(Frame7, 3, 0, 1, 3);
    dispGrid->setRowStretch(4, 1);
}

// The input's reading and the output's, both in the large bold font.
void Program::buildReadingFrames()
{
    Frame2 = frame(frm_disp);
    auto *input = new QVBoxLayout(Frame2);
    Label12 = label(Frame2);
    display = label(Frame2);
    QFont big = display->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    display->setFont(big);
    display->setMinimumWidth(200);
    input->addWidget(Label12);
    input->addWidget(display);

    Frame9 = frame(frm_disp);
    auto *output = new QVBoxLayout(Frame9);
    Label13 = label(Frame9);
    Label2 = label(Frame9);
    Label2->setFont(display->font());
    output->addWidget(Label13);
    output->addWidget(Label2);
}

void Program::buildTripLampsFrame()
{
    Frame7 = frame(frm_disp);
    auto *g = new QGridLayout(Frame7);
    Label21 = label(Frame7);
    Allarme1 = new platform::Shape(platform::Shape::Circle, Frame7);
    Allarme2 = new platform::Shape(platform::Shape::Circle, Frame7);
    lbl_soglie1 = label(Frame7);
    lbl_soglie2 = label(Frame7);
    g->addWidget(Label21, 0, 0, 1, 3);
    g->addWidget(Allarme1, 1, 0);
    g->addWidget(lbl_soglie1, 1, 1);
    g->addWidget(Allarme2, 2, 0);
    g->addWidget(lbl_soglie2, 2, 1);
    // Each label stands beside its lamp; the frame's spare width stays on the right.
    g->setColumnStretch(2, 1);
}

void Program::buildInformationFrame()
{
    Frame8 = frame(Frame4);
    auto *l = new QVBoxLayout(Frame8);
    Label14 = label(Frame8);
    RichTextBox1 = make<platform::MultiText>(Frame8);
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setFocusPolicy(Qt::ClickFocus); // as the device box: no Tab stop
    RichTextBox1->setMinimumWidth(240);
    l->addWidget(Label14);
    l->addWidget(RichTextBox1);
}

// Hidden controls keep their place, so that switching the mode, the input kind or the output
// type moves nothing that stays visible; the two panels share one place.
void Program::keepPanelsInPlace()
{
    for (QWidget *w : cont_tot->findChildren<QWidget *>()) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // The design shows the measurement panel; the mode's handler swaps the two.
    Ingr->hide();
    // A hidden frame lays itself out only once it shows, so a panel's size, and with it the
    // place the two panels share, would still grow when the panel first shows. The layouts of
    // both panels are kept up to date while hidden (the event filter), each passing its new
    // size up to the frame around it.
    for (QWidget *panel : {static_cast<QWidget *>(Ingr), static_cast<QWidget *>(frm_disp)}) {
        QList<QWidget *> frames = panel->findChildren<QWidget *>();
        frames.prepend(panel);
        // Innermost first, so each frame is measured with its contents already laid out.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            if (QLayout *layout = (*it)->layout()) {
                (*it)->installEventFilter(this);
                layout->activate();
            }
    }
}

void Program::connectHandlers()
{
    Modo->Click = [this](int index) { Modo_Click(index); };
    Command1->Click = [this] { Command1_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    cmd_serial->Click = [this] { cmd_serial_Click(); };
    display->Change = [this] { display_Change(); };
    display->Click = [this] { display_Click(); };

    Strumento->Click = [this] { Strumento_Click(); };
    Tipo->Click = [this] { Tipo_Click(); };
    pt->Click = [this] { pt_Click(); };
    TypePot->Click = [this] { TypePot_Click(); };
    Vuscite->Click = [this] { Vuscite_Click(); };
    umis->Click = [this] { umis_Click(); };
    Custom->Click = [this] { Custom_Click(); };
    Soglie->Click = [this] { Soglie_Click(); };

    ExitVers->Click = [this] { ExitVers_Click(); };
    BrkOnOff->Click = [this] { BrkOnOff_Click(); };
    Giunto[0]->Click = [this] { Giunto_Click(0); };
    SmChk->Click = [this] { SmChk_Click(); };
    button_up->Click = [this] { button_up_Click(); };
    buttondown->Click = [this] { buttondown_Click(); };

    AdjMax->KeyPress = [this](int &key) { AdjMax_KeyPress(key); };
    AdjMin->KeyPress = [this](int &key) { AdjMin_KeyPress(key); };
    // Enter is an editing key for the box itself; it reaches the key filter this way. It
    // confirms the entry there, except while the guided procedure's panel shows: then it is
    // the panel's Next, whose press moves the focus first, so the box's LostFocus confirms the
    // entry, and one refused keeps the focus and the step.
    const auto enterConfirms = [this] { return OperGuid->isHidden(); };
    connect(AdjMax, &QLineEdit::returnPressed, this, [this, enterConfirms] {
        if (!enterConfirms())
            return;
        int key = 13;
        AdjMax_KeyPress(key);
    });
    connect(AdjMin, &QLineEdit::returnPressed, this, [this, enterConfirms] {
        if (!enterConfirms())
            return;
        int key = 13;
        AdjMin_KeyPress(key);
    });
    AdjMax->setKeepsReturn(enterConfirms);
    AdjMin->setKeepsReturn(enterConfirms);
    AdjMax->LostFocus = [this] { AdjMax_LostFocus(); };
    AdjMin->LostFocus = [this] { AdjMin_LostFocus(); };
    AdjMax->installEventFilter(this);
    AdjMin->installEventFilter(this);
    Slider3->Change = [this] { Slider3_Change(); };
    Slider3->Scroll = [this] { Slider3_Scroll(); };
    Slider4->Change = [this] { Slider4_Change(); };
    Slider4->Scroll = [this] { Slider4_Scroll(); };

    CtlRangeIn->GotFocus = [this] { CtlRangeIn_GotFocus(); };
    CtlRangeOut->GotFocus = [this] { CtlRangeOut_GotFocus(); };
    const CtlRange::HostControls host{Strumento, BrkOnOff, Label9};
    CtlRangeIn->setHostControls(host);
    CtlRangeOut->setHostControls(host);
}

bool Program::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
        auto *frame = static_cast<QWidget *>(watched);
        if (frame->layout() && !frame->isVisible())
            frame->layout()->activate();
    }
    // A mouse click in a regulator box selects its whole entry.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == AdjMax)
            AdjMax_Click();
        else if (watched == AdjMin)
            AdjMin_Click();
    }
    return platform::Form::eventFilter(watched, event);
}

void Program::registerControls()
{
    auto &w = window_registry::programWindow();
    w.Command1 = Command1;
    w.Command3 = Command3;
    w.txtMod = txtMod;
    w.RichTextBox1 = RichTextBox1;
    w.display = display;
    w.Label2 = Label2;
    w.Label19 = Label19;
    w.Label20 = Label20;
    w.ProgressBar1 = ProgressBar1;
    w.Spia = Spia;
    w.Allarme1 = Allarme1;
    w.Allarme2 = Allarme2;
    w.Label5 = Label5;
    state::windowCalls().Conf_Err_Comm = [this] { return Conf_Err_Comm(); };
    registerJobHost();
    registered_ = true;
}

void Program::clearRegistration()
{
    // A reload creates the next window before this one is deleted: leave its registration.
    auto &w = window_registry::programWindow();
    if (!registered_ || w.Command1 != Command1)
        return;
    w = window_registry::ProgramControls{};
    state::windowCalls().Conf_Err_Comm = nullptr;
    clearJobHost();
    registered_ = false;
}

void Program::Form_Unload()
{
    clearRegistration();
}

// ---- the load ----

// The load runs in stages: connect, identify, default entries, first read.
void Program::Form_Load()
{
    auto &ed = state::editor();
    auto &sh = state::shell();

    cmd_serial->hide();
    Passo_Guida = 0;
    // A window loaded afresh has its Custom box unticked: the custom choice of an earlier
    // window or document is not this one's, and its read would take the tables of a transmitter
    // without the custom bit for custom ones.
    ed.Ingresso_Custom = false;
    Centigradi = true;
    setBreakDown(false);
    mA4_20 = true;

    // From the port's opening to the end of the first read the load is a device job: the
    // pauses of the test, the identification and the read pump window events, and a
    // "connect" or a port change handled there would unload this window under its own load.
    std::optional<state::DeviceJob> job(std::in_place);

    connectAtLoad();
    identifyAtLoad();
    showDefaultEntries();

    ed.Misura_In_Corso = true;
    ed.In_Caricamento = false;
    for (QWidget *b :
         std::initializer_list<QWidget *>{Command1, Command3, Soglie, umis, ExitVers, BrkOnOff, cmd_serial})
        b->setCursor(QCursor(Qt::PointingHandCursor));
    display->setToolTip(resText(162));

    readAtLoad();
    job.reset();

    const int mode = sh.Modo_Avvio;
    if (mode >= 0 && mode < Modo->size())
        Modo->at(mode)->setValue(true);
    window_registry::setToolbarButtonEnabled(QStringLiteral("Wiz"), true);
}

// Opens the port and runs the connection test, shown again for as long as the user chooses
// Retry. A port that cannot be opened (taken since the scan, unplugged, not permitted) leaves
// the window not connected, with "connect" enabled for a new attempt.
void Program::connectAtLoad()
{
    auto &sh = state::shell();
    auto &ln = state::link();

    bool portOpen = true;
    try {
        Apri_Porta(sh.Porta_Com, QStringLiteral("9600,n,8,1"));
    } catch (const platform::RunTimeError &) {
        portOpen = false;
    }

    setCaption(resText(143));
    Picture1->setPixmap(platform::resourceBitmap(4));

    ln.Esito_Conn = connectionRetry;
    if (!portOpen) {
        Conf_Err_Comm();
        ln.Esito_Conn = connectionError;
    } else if (sh.Connessione_Avvio) {
        while (ln.Esito_Conn == connectionRetry) {
            TentConn &test = TentConnForm().get();
            test.ShowModal();
        }
    }
    sh.Connessione_Avvio = true;
}

// Identification: family, class, variant and model of the transmitter.
void Program::identifyAtLoad()
{
    auto &ed = state::editor();
    auto &ln = state::link();

    Id_Dispositivo id{};
    if (ln.Esito_Conn.isEmpty()) {
        try {
            id = Leggi_Versione();
        } catch (const platform::RunTimeError &) {
            id[0] = 1;
        }
        ed.id.Famiglia_Disp = id[1];
        if (id[0] != 0) {
            ed.id.Famiglia_Disp = 4;
            ln.Esito_Conn = connectionCancelled;
            // A transmitter the program has not identified is not read, and Start must not
            // write to it: the window goes not connected, as after any failed read (which says
            // so once when the port itself went away).
            endFailedRead();
        }
    } else {
        ed.id.Famiglia_Disp = 4;
    }
    const bool identified = ln.Esito_Conn.isEmpty();
    ed.id.Variante_Disp = identified ? id[3] : 0;
    ed.id.Modello_Disp = identified ? id[4] : 0;
    ed.id.Classe_Disp = identified ? id[2] : 10;

    // A class this version does not know, or a family outside 1 to 4, is reported once;
    // the load goes on (the lists then are family 4's).
    if (identified) {
        if (!codec::Is_Known_Class(ed.id.Classe_Disp) || !codec::Is_Known_Family(ed.id.Famiglia_Disp))
            platform::MsgBox(resText(205), platform::IconCritical | platform::ButtonsOk);
    }
}

// The family's lists with their default entries, the controls of the model and class, and
// the default input; the kind, RTD and potentiometer handlers stay quiet meanwhile (the
// load's flag stays set for the caller to clear).
void Program::showDefaultEntries()
{
    auto &ed = state::editor();
    auto &sh = state::shell();

    editor::Carica_Liste(listeProgramma(), ed.id.Famiglia_Disp);
    Label1->setCaption(resText(172));
    fili->hide();
    pt->hide();

    ed.In_Caricamento = true;
    selectFirst(Strumento, 0);
    selectFirst(Tipo, 0);
    selectFirst(pt, 0);
    selectFirst(fili, 1);
    selectFirst(TypePot, 0);
    selectFirst(Vuscite, 0);

    Label15->setCaption(resText(178));
    if (mA4_20)
        Label15->setCaption(resText(177));
    const bool breakLevel = codec::Has_Break_Level(ed.id.Modello_Disp);
    Label24->setVisible(breakLevel);
    lev_brk_856->setVisible(breakLevel);
    SmChk->setVisible(!breakLevel);
    const bool trips = codec::Has_Trips(ed.id.Classe_Disp);
    Soglie->setVisible(trips);
    Frame7->setVisible(trips);
    Soglie->setCaption(resText(221));
    Label9->setCaption(resText(BreakDown() ? 175 : 176));
    Label5->setCaption(resText(Centigradi ? 108 : 109));
    Label16->setCaption(resText(211));

    // The default input, a type-K thermocouple, 0 to 200 degrees.
    ed.Unita_Ingr = QStringLiteral("°C");
    ed.Min_Ingr = Converti_Gradi(-200);
    ed.Max_Ingr = Converti_Gradi(1370);
    ed.Span_Min_Ingr = QStringLiteral(" 100");
    CtlRangeOut->setTitolo(resText(215));
    CtlRangeIn->setTitolo(resText(208));
    CtlRangeIn->setSpanMin(limitsText());
    CtlRangeIn->setUnitM(ed.Unita_Ingr);
    CtlRangeIn->setTextMaxP(Converti_Gradi(200));
    CtlRangeIn->setTextMinP(Converti_Gradi(0));

    applyLanguageTexts();
    CtlRangeIn->setLanguage(sh.Offset_Lingua);
    CtlRangeOut->setLanguage(sh.Offset_Lingua);
}

// First read of the parameter memory, with the main window's progress panel; without a
// transmitter the boxes say so.
void Program::readAtLoad()
{
    auto &main = window_registry::mainWindow();
    if (!state::link().Esito_Conn.isEmpty()) {
        RichTextBox1->setText(resText(115));
        txtMod->setText(resText(84));
        return;
    }
    if (main.Label1)
        main.Label1->setCaption(resText(218));
    if (main.Picture1)
        main.Picture1->show();
    if (main.ProgressBar1) {
        main.ProgressBar1->setMax(26);
        main.ProgressBar1->setMin(0.0001);
        main.ProgressBar1->setValue(0.0001);
    }
    if (main.Timer1) {
        main.Timer1->setInterval(5);
        main.Timer1->setEnabled(true);
    }
    Leggi_Pgm();
    if (main.Picture1)
        main.Picture1->hide();
    if (main.Timer1)
        main.Timer1->setEnabled(false);
}

editor::ListeProgramma Program::listeProgramma() const
{
    editor::ListeProgramma l;
    l.Strumento = Strumento;
    l.Tipo = Tipo;
    l.pt = pt;
    l.fili = fili;
    l.TypePot = TypePot;
    l.Vuscite = Vuscite;
    l.Soglie = Soglie;
    l.Frame7 = Frame7;
    l.txtMod = txtMod;
    return l;
}

// Selects an entry of a list that the load fills; a list left short gets no selection.
void Program::selectFirst(platform::ComboList *list, int index)
{
    if (index < list->ListCount())
        list->setListIndex(index);
}

void Program::applyLanguageTexts()
{
    Giunto[0]->setCaption(resText(91));
    Linear->setCaption(resText(102));
    Modo->at(0)->setCaption(resText(103));
    Modo->at(1)->setCaption(resText(104));
    CtlRangeIn->setLTMaxp(resText(94));
    CtlRangeIn->setLTMinp(resText(95));
    SmChk->setCaption(resText(228));
    Label22->setCaption(resText(242));
    Label7->setCaption(resText(88));
    Label6->setCaption(resText(107));
    Label4->setCaption(resText(159));
    Label10->setCaption(resText(158));
    Label11->setCaption(resText(229));
    Label12->setCaption(resText(232));
    Label13->setCaption(resText(207));
    Label21->setCaption(resText(221));
    lbl_soglie1->setCaption(resText(223) + QStringLiteral(" 1"));
    lbl_soglie2->setCaption(resText(223) + QStringLiteral(" 2"));
    Label14->setCaption(resText(105));
}

// ---- connection states ----

QString Program::Conf_Err_Comm()
{
    auto &main = window_registry::mainWindow();
    ProgressBar1->setValue(float(0.00001));
    Label19->setBackColor(lightGrey);
    Label20->setBackColor(lightGrey);
    state::link().Connesso = false;
    txtMod->setText(resText(84));
    window_registry::setJobCommandsEnabled(Command1, Command3, window_registry::JobCommand::Both, false);
    window_registry::setToolbarButtonEnabled(QStringLiteral("connect"), true);
    RichTextBox1->setText(resText(115));
    if (main.Picture1)
        main.Picture1->hide();
    if (main.Timer1)
        main.Timer1->setEnabled(false);
    return QStringLiteral("Ok");
}

void Program::Custom_Click()
{
    state::editor().Dati_Modificati = true;
    if (Custom->Value() != 0) {
        par_pgm();
        PerPunti &points = PerPuntiForm().get();
        // Giunto(0)'s own state: the whole window is disabled during a programming run.
        points.prepareForInput(!Giunto[0]->testAttribute(Qt::WA_ForceDisabled));
        ExitVers->setEnabled(true);
        if (state::editor().Modo_Interattivo)
            points.ShowModal();
        return;
    }
    // No custom choice outlives its box: the read-back and the language switch take the
    // custom path on this flag, and would show points the transmitter was never given.
    state::editor().Ingresso_Custom = false;
    for (QWidget *w : std::initializer_list<QWidget *>{Strumento, Tipo, pt, fili, BrkOnOff, ExitVers})
        w->setEnabled(true);
}

void Program::CtlRangeIn_GotFocus()
{
    state::editor().Dati_Modificati = true;
}
void Program::CtlRangeOut_GotFocus()
{
    state::editor().Dati_Modificati = true;
}

// ---- the serial number ----

void Program::cmd_serial_Click()
{
    serial &window = serialForm().get();
    for (platform::TextBox *box : {window.id_Cliente, window.anno, window.ordine, window.progressivo})
        box->setLocked(true);
    window.ShowModal();
}
