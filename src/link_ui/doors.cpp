#include "link_ui/doors.h"

#include "link/serial_link.h"
#include "platform/dialogs.h"
#include "state/state.h"
#include "state/texts.h"
#include "state/window_calls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

using state::resText;

namespace {

// Ports 1 to 32 can be listed; the table's 33rd entry never is.
constexpr int listedEntries = 32;
constexpr unsigned paramsBlue = 0x8080FF;
// The message when the chosen port would not open.
constexpr int portNotOpenedText = 271;
// The message when the box names no port of the list.
constexpr int portNotListedText = 272;

QString withoutBlanks(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out.toUpper();
}

} // namespace

QString portEntry(int port)
{
    return QStringLiteral("COM ") + QString::number(port);
}

doors::doors(QWidget *parent)
    : platform::Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                 | Qt::MSWindowsFixedSizeDialogHint)
{
    Frame1 = new platform::Frame(QString(), this);
    Combo1 = new platform::ComboList(Frame1);
    Combo1->setEditable(true);
    // A typed text is a text of the box, never a new entry of the list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumContentsLength(8);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), Frame1);
    Command2 = new platform::CommandButton(QString(), Frame1);
    auto *row = new QHBoxLayout(Frame1);
    row->addWidget(Combo1);
    row->addWidget(Command1);
    row->addWidget(Command2);

    Frame2 = new platform::Frame(QString(), this);
    Text1 = new platform::MultiText(Frame2);
    Text1->setVisibleLines(6);
    Text1->setMinimumWidth(300);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The link parameters are for reading: no caret, and no Tab stop that would take the
    // focus and show nothing.
    Text1->setLocked(true);
    Text1->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, platform::rgbColor(paramsBlue));
    Text1->setPalette(palette);
    auto *lower = new QVBoxLayout(Frame2);
    lower->addWidget(Text1);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Combo1);
    Command1->setFocus(Qt::OtherFocusReason);
    centreOnScreenWhenShown();

    Combo1->Click = [this] { Combo1_Click(); };
    connect(Combo1, &QComboBox::editTextChanged, this, [this](const QString &) { Combo1_Change(); });
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    useDialogKeys(Command1, Command2);
}

void doors::Form_Load()
{
    auto &sh = state::shell();
    Porta_Iniziale = sh.Porta_Com;

    Command2->setCaption(resText(144));
    setCaption(resText(57));
    Frame1->setCaption(resText(52));

    for (int i = 0; i < listedEntries; ++i) {
        const state::PortEntry &entry = sh.Tab_Porte[std::size_t(i)];
        if (entry.Presente) {
            // Adding an entry changes nothing the user sees: the first one would otherwise
            // become the box's text, and so the port in use.
            const QSignalBlocker quiet(Combo1);
            const QString text = Combo1->currentText();
            Combo1->AddItem(portEntry(i + 1));
            Combo1->setCurrentIndex(-1);
            Combo1->setEditText(text);
        }
        if (entry.Scelta)
            Combo1->setEditText(portEntry(i + 1));
    }
    // The entry named by the box is the one the list opens on.
    const int shown = Combo1->findText(Combo1->currentText());
    if (shown >= 0) {
        const QSignalBlocker quiet(Combo1);
        Combo1->setCurrentIndex(shown);
    }

    const QString crlf = QStringLiteral("\r\n");
    Text1->setText(resText(53) + crlf + resText(54) + crlf + resText(55) + crlf + resText(56) + crlf);
}

// The listed port the box's text names, blanks and case aside; 0 when it names none (an
// empty box, "COM", a prefix of an entry, a number no scan found).
int doors::namedPort() const
{
    const QString typed = withoutBlanks(Combo1->currentText());
    if (typed.isEmpty())
        return 0;
    for (int i = 0; i < Combo1->ListCount(); ++i) {
        const QString entry = Combo1->List(i);
        if (withoutBlanks(entry) == typed)
            return entry.right(2).trimmed().toInt();
    }
    return 0;
}

// The port in use follows the box only while it names a listed port; any other text is no
// choice, so the port goes back to the one in use when the window opened. Typing "COM 12"
// key by key thus never leaves port 1 chosen on the way.
void doors::takePortFromText()
{
    const int port = namedPort();
    state::shell().Porta_Com = int16_t(port != 0 ? port : Porta_Iniziale);
}

// OK and Annulla only hide the window, so its load runs once. Each later showing starts from
// the port in use, so that Annulla never names a port other than the open one and OK without
// a change never reconnects. The chosen flags of the port table keep the start-up port and
// cannot serve for this.
void doors::showEvent(QShowEvent *event)
{
    platform::Form::showEvent(event);
    if (event->spontaneous())
        return;
    if (shownBefore_) {
        Porta_Iniziale = state::shell().Porta_Com;
        Combo1->setEditText(portEntry(Porta_Iniziale));
        // The focus starts on OK as at the first showing, not on the button that hid the
        // window (Escape leaves it on Annulla, and Return would then cancel).
        Command1->setFocus(Qt::OtherFocusReason);
    }
    shownBefore_ = true;
}

void doors::Combo1_Change()
{
    takePortFromText();
}

void doors::Combo1_Click()
{
    takePortFromText();
}

void doors::Command1_Click()
{
    auto &sh = state::shell();
    // The reconnection would unload the programming window under a job still running.
    if (state::link().deviceBusy)
        return;
    // A text that names no listed port changes nothing: the user is told and the box shows
    // the port in use again.
    if (!Combo1->currentText().trimmed().isEmpty() && namedPort() == 0) {
        sh.Porta_Com = Porta_Iniziale;
        platform::MsgBox(resText(portNotListedText), platform::IconExclamation);
        Combo1->setEditText(portEntry(Porta_Iniziale));
        return;
    }
    if (sh.Porta_Com == Porta_Iniziale) {
        Command2_Click();
        return;
    }
    MSComm1().setPortOpen(false);
    Hide();
    state::reloadProgram();
    // The programming window's load shows the not-connected state when the port would not
    // open; say which port it was.
    if (!MSComm1().PortOpen())
        platform::MsgBox(resText(portNotOpenedText).arg(sh.Porta_Com), platform::IconExclamation);
}

void doors::Command2_Click()
{
    state::shell().Porta_Com = Porta_Iniziale;
    Hide();
}

bool doors::Form_QueryUnload()
{
    Command2_Click();
    return false;
}

platform::FormInstance<doors> &doorsForm()
{
    static platform::FormInstance<doors> instance;
    return instance;
}
