#include "shell/misura.h"

#include "editor/guide.h"
#include "editor/program.h"
#include "link/device_reads.h"
#include "link_ui/doors.h"
#include "link_ui/only_display.h"
#include "link_ui/window_views.h"
#include "link_ui/windows.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/pictures.h"
#include "shell/about_box.h"
#include "shell/documents.h"
#include "shell/language_window.h"
#include "shell/port_scan.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "state/state.h"
#include "state/texts.h"
#include "state/window_calls.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The toolbar in the order of its buttons: key, picture, whether the picture is a bitmap
// (else an icon), the tooltip's text id, how many separators stand before the button, its
// shortcut, and the menu item that runs the same command. The toolbar is no Tab stop, so the
// shortcut is the keyboard's way to each command ("connect" and the guided procedure have no
// menu item). The menus carry no accelerators in either language; the item of a command shows
// its button's key. The keys are the desktop's usual ones where it has one, and none is a key
// a control of the window uses (F4 opens a list).
struct ToolbarButton {
    const char *key;
    int picture;
    bool bitmap;
    int tip;
    int separatorsBefore;
    QKeyCombination shortcut;
    platform::MenuItem *Misura::*sameCommand;
};

constexpr ToolbarButton toolbarButtons[] = {
    {"apri", 23, true, 59, 1, Qt::CTRL | Qt::Key_O, &Misura::Apri},
    {"salva", 25, true, 60, 1, Qt::CTRL | Qt::Key_S, &Misura::Salva},
    {"start", 28, true, 65, 2, QKeyCombination(Qt::Key_F9), &Misura::start},
    {"stop", 29, false, 66, 1, Qt::SHIFT | Qt::Key_F9, &Misura::stoppa},
    {"txrx", 5, false, 77, 2, QKeyCombination(Qt::Key_F11), &Misura::fullscreen},
    {"connect", 26, false, 114, 2, QKeyCombination(Qt::Key_F5), nullptr},
    {"Wiz", 16, true, 184, 2, QKeyCombination(Qt::Key_F2), nullptr},
    {"exit", 27, false, 63, 2, Qt::CTRL | Qt::Key_Q, &Misura::outofball},
};

// Where the programming window sits in the client area, in twips.
constexpr int programLeftTwips = 40;
constexpr int programTopTwips = 0;

// Lays out a widget that has not shown yet as its first showing will: until then Qt leaves
// the layouts of a hidden widget as they were built, so it would measure short. Innermost
// first, so that each frame is measured with its contents laid out.
void layOutBeforeShowing(QWidget &widget)
{
    QList<QWidget *> frames = widget.findChildren<QWidget *>();
    frames.prepend(&widget);
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (QLayout *layout = (*it)->layout())
            layout->activate();
}

} // namespace

Misura::Misura(QWidget *parent) : platform::Form(parent)
{
    menuBar = new QMenuBar(this);
    buildMenus();
    platform::useMenuBarKeys(*menuBar);

    Toolbar1 = new platform::Toolbar(this);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->ButtonClick = [this](const QString &key) { Toolbar1_ButtonClick(key); };

    // The client area scrolls when the window is smaller than the programming window.
    mdiClient_ = new QScrollArea(this);
    mdiClient_->setFrameShape(QFrame::StyledPanel);
    mdiClient_->setWidgetResizable(true);
    // Not a Tab stop: focused, it would show nothing. Tab into the programming window still
    // scrolls the focused control into view.
    mdiClient_->setFocusPolicy(Qt::NoFocus);
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    mdiClient_->setWidget(client_);

    Picture1 = new QFrame(this);
    Picture1->setFrameShape(QFrame::StyledPanel);
    Label1 = new platform::Label(QStringLiteral("Lettura dispositivo"), Picture1);
    ProgressBar1 = new platform::ProgressBar(Picture1);
    auto *panel = new QHBoxLayout(Picture1);
    panel->setContentsMargins(6, 3, 6, 3);
    panel->addWidget(Label1);
    panel->addWidget(ProgressBar1, 1);
    Picture1->hide();

    Timer1 = new platform::Timer(this);
    Timer1->setInterval(700);
    Timer1->setEnabled(true);
    Timer1->Tick = [this] { Timer1_Timer(); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(Toolbar1);
    layout->addWidget(mdiClient_, 1);
    layout->addWidget(Picture1);

    QSize size(1024, 760);
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);

    registerControls();

    // The programming window is created inside the client area, as a frameless child.
    ProgramForm().create = [this] {
        auto *program = new Program(client_);
        program_ = program;
        program->installEventFilter(this);
        return program;
    };
}

Misura::~Misura()
{
    if (program_)
        program_->removeEventFilter(this);
    ProgramForm().create = [] { return new Program(); };
    window_registry::MainWindowControls &registry = window_registry::mainWindow();
    if (registry.ProgressBar1 == ProgressBar1) {
        registry = window_registry::MainWindowControls{};
        state::windowCalls().reloadProgram = nullptr;
    }
    if (progressBar() == ProgressBar1)
        setProgressBar(nullptr);
}

void Misura::registerControls()
{
    window_registry::MainWindowControls &registry = window_registry::mainWindow();
    registry.ProgressBar1 = ProgressBar1;
    registry.Label1 = Label1;
    registry.Picture1 = Picture1;
    registry.Timer1 = Timer1;
    registry.Toolbar1 = Toolbar1;
    registry.start = start;
    registry.stoppa = stoppa;
    registry.mnu_serial = mnu_serial;
    registry.porte = porte;
    registry.lingua = lingua;
    registry.fullscreen = fullscreen;
    registry.menus = {f, opzioni, azioni, visual, help};
    state::windowCalls().reloadProgram = [this] { reloadProgram(); };
    // The memory reads advance this bar.
    setProgressBar(ProgressBar1);
}

void Misura::buildMenus()
{
    const auto item = [this](QMenu *menu, const QString &caption, void (Misura::*handler)()) {
        auto *action = new platform::MenuItem(caption, this);
        action->Click = [this, handler] { (this->*handler)(); };
        menu->addAction(action);
        return action;
    };

    f = menuBar->addMenu(QString());
    Apri = item(f, QString(), &Misura::Apri_Click);
    Salva = item(f, QString(), &Misura::Salva_Click);
    save_name = item(f, QString(), &Misura::save_name_Click);
    separatore = f->addSeparator();
    outofball = item(f, QString(), &Misura::outofball_Click);

    opzioni = menuBar->addMenu(QString());
    porte = item(opzioni, QString(), &Misura::porte_Click);
    lingua = item(opzioni, QString(), &Misura::lingua_Click);
    mnu_serial = item(opzioni, QStringLiteral("Serial Number"), &Misura::mnu_serial_Click);
    mnu_serial->setVisible(false);

    azioni = menuBar->addMenu(QString());
    start = item(azioni, QString(), &Misura::start_Click);
    stoppa = item(azioni, QString(), &Misura::stoppa_Click);

    visual = menuBar->addMenu(QString());
    fullscreen = item(visual, QString(), &Misura::fullscreen_Click);
    fullscreen->setEnabled(false);

    help = menuBar->addMenu(QString());
    helpcontext = item(help, QString(), &Misura::helpcontext_Click);
    info = item(help, QString(), &Misura::info_Click);
}

void Misura::buildToolbar()
{
    for (const ToolbarButton &button : toolbarButtons) {
        const QString key = QString::fromLatin1(button.key);
        ImageList1.insert(key, button.bitmap ? QIcon(platform::resourceBitmap(button.picture))
                                             : platform::resourceIcon(button.picture));
        for (int i = 0; i < button.separatorsBefore; ++i)
            Toolbar1->addSeparatorItem();
        const QString tip = state::resText(button.tip);
        QAction *action = Toolbar1->addButton(key, ImageList1.value(key), tip, QKeySequence(button.shortcut));
        action->setText(tip); // the description
        if (key == QLatin1String("Wiz"))
            action->setEnabled(false);
        if (button.sameCommand)
            (this->*button.sameCommand)->setKeyShown(action->shortcut());
    }
}

void Misura::setMenuCaptions()
{
    f->setTitle(state::resText(58));
    Apri->setCaption(state::resText(59));
    Salva->setCaption(state::resText(60));
    save_name->setCaption(state::resText(61));
    outofball->setCaption(state::resText(63));
    opzioni->setTitle(state::resText(67));
    porte->setCaption(state::resText(72));
    lingua->setCaption(state::resText(73));
    azioni->setTitle(state::resText(64));
    start->setCaption(state::resText(65));
    stoppa->setCaption(state::resText(66));
    visual->setTitle(state::resText(76));
    fullscreen->setCaption(state::resText(77));
    help->setTitle(state::resText(79));
    helpcontext->setCaption(state::resText(81));
    info->setCaption(state::resText(80));
}

void Misura::MDIForm_Load()
{
    state::shell().Salva_Con_Nome = false;
    state::editor().In_Caricamento = true;
    state::shell().Primo_Resize = true;

    setCaption(state::resText(180));
    setWindowIcon(platform::resourceIcon(1002));
    buildToolbar();
    setMenuCaptions();

    if (!shell::scanPorts()) {
        platform::MsgBoxEmptyTitle(state::resText(82), platform::ButtonsOk);
        shell::endProgram();
    }
}

void Misura::Show()
{
    show();
    raise();
    deliverPendingResize();
    // Room for the programming window, as far as the screen allows.
    if (program_) {
        layOutBeforeShowing(*program_);
        program_->adjustSize();
        fitClientToProgram();
        // What the window holds besides the view, as it is without scroll bars.
        const QSize chrome = size() - mdiClient_->maximumViewportSize();
        QSize wanted = client_->minimumSize() + chrome;
        if (const QScreen *screen = this->screen())
            wanted = wanted.boundedTo(screen->availableGeometry().size());
        if (wanted.width() > width() || wanted.height() > height())
            resize(size().expandedTo(wanted));
    }
}

void Misura::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    if (isUnloaded())
        return;
    // Before the window is on screen (the resize that showing sends first) the handler waits
    // for Show to deliver it.
    if (!isVisible()) {
        resizePending_ = true;
        return;
    }
    MDIForm_Resize();
    editor::keepGuidePanelInView();
}

void Misura::showEvent(QShowEvent *event)
{
    platform::Form::showEvent(event);
    // Shown some other way than through Show: deliver the first resize from the event loop.
    if (resizePending_)
        QTimer::singleShot(0, this, [this] { deliverPendingResize(); });
}

void Misura::deliverPendingResize()
{
    if (!resizePending_ || isUnloaded())
        return;
    resizePending_ = false;
    MDIForm_Resize();
}

void Misura::MDIForm_Resize()
{
    // The first reference creates the programming window and runs its load.
    Program &program = ProgramForm().get();
    program.setLeftTwips(programLeftTwips);
    program.setTopTwips(programTopTwips);
    if (state::shell().Primo_Resize)
        program.Hide();
    state::shell().Primo_Resize = false;
}

bool Misura::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == program_) {
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Show:
            // A child without a parent layout keeps whatever size it was given.
            program_->adjustSize();
            fitClientToProgram();
            break;
        case QEvent::Move:
        case QEvent::Resize: fitClientToProgram(); break;
        default: break;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

void Misura::fitClientToProgram()
{
    if (!program_)
        return;
    const QRect area = program_->geometry();
    client_->setMinimumSize(area.right() + 1, area.bottom() + 1);
}

void Misura::setBackColor(unsigned rgb)
{
    client_->setAutoFillBackground(true);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, platform::rgbColor(rgb));
    client_->setPalette(palette);
}

bool Misura::Form_QueryUnload()
{
    bool cancel = false;
    MDIForm_QueryUnload(cancel);
    return !cancel;
}

void Misura::MDIForm_QueryUnload(bool &cancel)
{
    cancel = Chiedi_Salvataggio() == platform::AnswerCancel;
    if (!cancel)
        Salva_Impostazioni();
}

void Misura::MDIForm_Unload()
{
    shell::endProgram();
}

void Misura::Timer1_Timer()
{
    if (ProgressBar1->Value() >= 84)
        Timer1->setEnabled(false);
}

// ---- menu and toolbar commands ----

namespace {

// The manual of each language, opened by its bare name from the current folder.
const char *const manuals[] = {"MT_ITA_TARVION30300.pdf", "MT_ENG_TARVION30300.pdf"};

// The message when the manual is not where it is looked for.
constexpr int manualNotFoundText = 273;

// Answer of the save prompt that keeps the program running.
constexpr int stayRunning = platform::AnswerCancel;

bool deviceBusy()
{
    return state::link().deviceBusy;
}

// Asks whether to save a modified document before the program ends; 2 keeps it running.
int askToSaveBeforeLeaving()
{
    return Chiedi_Salvataggio();
}

// The end through the menu or the toolbar: the close handling does not run, so the settings
// are not written.
void leaveFromCommand()
{
    if (askToSaveBeforeLeaving() == stayRunning)
        return;
    shell::endProgram();
}

} // namespace

void Misura::reloadProgram()
{
    // A reconnection during a device job (the window's own load among them) would unload the
    // window that job still works on.
    if (reloading_ || deviceBusy())
        return;
    reloading_ = true;
    ProgramForm().unload();
    // The first reference loads the window again: port, connection test, identification
    // and read. It takes the place the resize gives it, not the corner.
    Program &program = ProgramForm().get();
    program.setLeftTwips(programLeftTwips);
    program.setTopTwips(programTopTwips);
    program.Show();
    focusFirstControl();
    reloading_ = false;
}

void Misura::focusFirstControl()
{
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(this))
            continue;
        // Tab enters a group of options at its chosen one.
        if (auto *option = qobject_cast<QRadioButton *>(w))
            if (QButtonGroup *group = option->group())
                if (QAbstractButton *chosen = group->checkedButton())
                    w = chosen;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void Misura::Apri_Click()
{
    openDocument();
}

void Misura::Salva_Click()
{
    Salva_File();
}

void Misura::save_name_Click()
{
    state::shell().Salva_Con_Nome = true;
    Salva_File();
}

void Misura::outofball_Click()
{
    leaveFromCommand();
}

void Misura::porte_Click()
{
    if (deviceBusy())
        return;
    doorsForm().get().ShowModal();
}

void Misura::lingua_Click()
{
    showLanguageWindow();
}

void Misura::mnu_serial_Click()
{
    if (deviceBusy())
        return;
    ProgramForm().get().cmd_serial_Click();
}

void Misura::start_Click()
{
    ProgramForm().get().Command1_Click();
}

void Misura::stoppa_Click()
{
    ProgramForm().get().Command3_Click();
}

void Misura::fullscreen_Click()
{
    only_displayForm()->Show();
}

void Misura::helpcontext_Click()
{
    const int index = state::shell().Indice_Lingua;
    if (index < 0 || index >= int(std::size(manuals)))
        return;
    // A manual that is not there would open nothing and say nothing: name where it was
    // looked for instead. Whether a viewer opened one that is there is not reported.
    const QString manual = platform::inCurrentFolder(QString::fromLatin1(manuals[index]));
    if (!QFileInfo::exists(manual)) {
        platform::MsgBox(state::resText(manualNotFoundText).arg(QDir::toNativeSeparators(manual)),
                         platform::IconExclamation);
        return;
    }
    platform::dialogs().openWithDefaultProgram(manual);
}

void Misura::info_Click()
{
    AboutBoxForm().get().ShowModal();
}

void Misura::Toolbar1_ButtonClick(const QString &key)
{
    if (key == QLatin1String("apri")) {
        Apri_Click();
    } else if (key == QLatin1String("salva")) {
        Salva_File();
    } else if (key == QLatin1String("start")) {
        start_Click();
    } else if (key == QLatin1String("stop")) {
        stoppa_Click();
    } else if (key == QLatin1String("txrx")) {
        fullscreen_Click();
    } else if (key == QLatin1String("connect")) {
        reloadProgram();
    } else if (key == QLatin1String("Wiz")) {
        editor::startGuidedProcedure();
    } else if (key == QLatin1String("exit")) {
        leaveFromCommand();
    }
}

platform::FormInstance<Misura> &MisuraForm()
{
    static platform::FormInstance<Misura> instance;
    return instance;
}
