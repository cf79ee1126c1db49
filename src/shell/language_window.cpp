/*
 * Builds the language window and gives the windows that stay loaded the texts of the chosen
 * language. A choice stores its index in the shell state as both the current and the saved
 * language and derives the text offset as index times the step read from resource string 1. It
 * then marks the data modified and calls Imposta_Lingua. Imposta_Lingua sets Qt's own language and
 * recaptions the programming window, the main window, this window and the large display. It then
 * refreshes the programming window's lists one way with a transmitter connected and another
 * without. While the window is shown, a timer cycles its icon through pictures 6 to 10.
 */
#include "shell/language_window.h"

#include "editor/program.h"
#include "link_ui/only_display.h"
#include "platform/dialogs.h"
#include "platform/pictures.h"
#include "platform/resources.h"
#include "shell/misura.h"
#include "state/state.h"
#include "state/texts.h"

#include <QGridLayout>
#include <QShowEvent>

using state::resText;

namespace {

// Pairs a toolbar button's key with the text id of its tooltip; recaptionMainWindow walks the
// whole table.
struct ToolbarTip {
    const char *key;
    int text;
};
constexpr ToolbarTip toolbarTips[] = {{"apri", 59}, {"salva", 60}, {"start", 65},    {"stop", 66},
                                      {"txrx", 77}, {"exit", 63},  {"connect", 114}, {"Wiz", 184}};

// A button with no caption, showing a resource icon at 32 by 32 in a fixed 48 by 48 square, so
// both language buttons have the same size whatever the texts beside them.
platform::CommandButton *pictureButton(int icon, QWidget *parent)
{
    auto *button = new platform::CommandButton(QString(), parent);
    button->setIcon(platform::resourceIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(48, 48);
    return button;
}

// The main window's tooltips and menus; its caption and the buttons' descriptions stay.
void recaptionMainWindow(Misura &m)
{
    for (const ToolbarTip &tip : toolbarTips)
        m.Toolbar1->setButtonTip(QString::fromLatin1(tip.key), resText(tip.text));
    m.f->setTitle(resText(58));
    m.Apri->setCaption(resText(59));
    m.Salva->setCaption(resText(60));
    m.save_name->setCaption(resText(61));
    m.outofball->setCaption(resText(63));
    m.azioni->setTitle(resText(64));
    m.start->setCaption(resText(65));
    m.stoppa->setCaption(resText(66));
    m.opzioni->setTitle(resText(67));
    m.porte->setCaption(resText(72));
    m.lingua->setCaption(resText(73));
    m.visual->setTitle(resText(76));
    m.fullscreen->setCaption(resText(77));
    m.help->setTitle(resText(79));
    m.info->setCaption(resText(80));
    m.helpcontext->setCaption(resText(81));
}

void recaptionProgram(Program &p)
{
    p.setCaption(resText(143));
    p.Label11->setCaption(resText(229));
    p.Label13->setCaption(resText(207));
    p.Label16->setCaption(resText(211));
    p.Label21->setCaption(resText(221));
    // Both threshold labels take the same text and are told apart only by the number appended to
    // it.
    p.lbl_soglie1->setCaption(resText(223) + QStringLiteral(" 1"));
    p.lbl_soglie2->setCaption(resText(223) + QStringLiteral(" 2"));
    p.Label12->setCaption(resText(232));

    p.CtlRangeOut->setTitolo(resText(215));
    p.CtlRangeIn->setTitolo(resText(208));
    p.Giunto[0]->setCaption(resText(91));
    p.Linear->setCaption(resText(102));
    p.SmChk->setCaption(resText(228));
    p.Label22->setCaption(resText(242));
    p.Modo->at(0)->setCaption(resText(103));
    p.Modo->at(1)->setCaption(resText(104));
    // The temperature captions whatever the kind; with a transmitter connected the window then
    // gives its range boxes the captions of its choices.
    p.CtlRangeIn->setLTMaxp(resText(94));
    p.CtlRangeIn->setLTMinp(resText(95));
    p.Label7->setCaption(resText(88));
    p.Label6->setCaption(resText(107));
    p.Label4->setCaption(resText(159));
    p.Label10->setCaption(resText(158));
    p.Label14->setCaption(resText(105));
    // These captions are picked from the window's state at the moment of the call (unit, output
    // kind, chosen mode, break level), so they match what the window holds now.
    p.Label5->setCaption(resText(p.Centigradi ? 108 : 109));
    p.Label1->setCaption(resText(172));

    p.Label15->setCaption(resText(p.mA4_20 ? 177 : 178));
    // The tooltip uses the same text ids as the two mode options' captions, naming the option that
    // is currently chosen.
    p.Command1->setToolTip(resText(p.Modo->at(1)->Value() ? 104 : 103));
    p.Label9->setCaption(resText(p.BreakDown() ? 175 : 176));
    p.Soglie->setCaption(resText(221));

    // The range controls' own messages.
    p.CtlRangeIn->setLanguage(state::shell().Offset_Lingua);
    p.CtlRangeOut->setLanguage(state::shell().Offset_Lingua);
}

} // namespace

Language::Language(QWidget *parent) : platform::Form(parent)
{
    setCaption(QStringLiteral("Lingua"));
    centreOnScreenWhenShown();
    Command1 = pictureButton(15, this);
    Label1 = new platform::Label(QStringLiteral("Italiano"), this);
    Command2 = pictureButton(14, this);
    Label2 = new platform::Label(QStringLiteral("English"), this);
    Command5 = new platform::CommandButton(QString(), this);
    Timer1 = new platform::Timer(this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Command1, 0, 0);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(Command2, 1, 0);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(Command5, 2, 0, 1, 2, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Timer1->Tick = [this] { Timer1_Timer(); };
    useDialogKeys(nullptr, Command5);
}

// Command5 only hides the window, so it keeps its focus between showings. Each showing starts
// with the focus on the first button, as the first showing does; else after Tab to Exit and
// Escape the next showing's Return would close the window without a choice.
void Language::showEvent(QShowEvent *event)
{
    platform::Form::showEvent(event);
    // Only shows the program asks for move the focus. A spontaneous show from the window system,
    // such as a restore, keeps the focus where the user left it.
    if (!event->spontaneous())
        Command1->setFocus(Qt::OtherFocusReason);
}

void Language::Form_Load()
{
    Fotogramma = 6;
    Command1->setIcon(platform::resourceIcon(15));
    Command2->setIcon(platform::resourceIcon(14));
    // With a step of 500, Italian (index 0) gets offset 0 and English (index 1) gets offset 500.
    // If the string is no number, toInt gives 0 and both languages share offset 0.
    Passo_Lingua = platform::LoadResString(1).toInt();
    Command5->setCaption(resText(63));
    // The timer stops itself once the window is hidden, so showLanguageWindow starts it again on
    // every showing.
    Timer1->setInterval(500);
    Timer1->setEnabled(true);
}

void Language::choose(int16_t index)
{
    auto &sh = state::shell();
    sh.Indice_Lingua = index;
    sh.Lingua_Salvata = index;
    sh.Offset_Lingua = int16_t(index * Passo_Lingua);
    // The offset must be set before Imposta_Lingua, which recaptions everything from the current
    // language.
    state::editor().Dati_Modificati = true;
    Imposta_Lingua();
}

void Language::Command1_Click()
{
    choose(0);
}
void Language::Command2_Click()
{
    choose(1);
}
void Language::Command5_Click()
{
    // Hiding keeps the instance loaded, so Passo_Lingua and the captions survive until the next
    // showing.
    Hide();
}

void Language::Timer1_Timer()
{
    // Each tick shows picture Fotogramma and then advances it, 6, 7, 8, 9, 10 and back to 6. The
    // first tick after the window is hidden still sets the icon once, then stops the timer.
    Timer1->setInterval(500);
    setWindowIcon(platform::resourceIcon(Fotogramma));
    if (++Fotogramma > 10)
        Fotogramma = 6;
    if (!isVisible())
        Timer1->setEnabled(false);
}

platform::FormInstance<Language> &LanguageForm()
{
    // A function-local static: one Language instance for the whole program, made on the first
    // call.
    static platform::FormInstance<Language> instance;
    return instance;
}

void showLanguageWindow()
{
    Language &window = LanguageForm().get();
    window.Timer1->setInterval(500);
    window.Timer1->setEnabled(true);
    window.ShowModal();
}

void applyToolkitLanguage()
{
    // Only offset 0 means Italian; any other offset gives English.
    platform::setToolkitLanguage(state::shell().Offset_Lingua == 0 ? QLocale::Italian : QLocale::English);
}

void Imposta_Lingua()
{
    applyToolkitLanguage();
    // The programming window is created if it is not loaded, while the main window is only peeked,
    // so a missing main window is not created here.
    Program &program = ProgramForm().get();
    recaptionProgram(program);
    if (Misura *main = MisuraForm().peek())
        recaptionMainWindow(*main);
    // Clears the loading flag that the main window's load sets.
    state::editor().In_Caricamento = false;

    Language &language = LanguageForm().get();
    language.setCaption(resText(73));
    language.Command5->setCaption(resText(63));

    // Loads the large display, hidden, when it is not there yet.
    only_display &display = only_displayForm().get();
    display.Command1->setCaption(resText(63));
    display.Label2->setCaption(resText(103));

    // The early return means txtMod and RichTextBox1 get their unconnected texts only when no
    // transmitter is connected.
    if (state::link().Connesso) {
        // The window's lists and summary in the new language; nothing it holds changes.
        program.showInCurrentLanguage();
        return;
    }
    // Not connected: the lists' entries follow the language too, as the window's other texts.
    program.relabelListsInCurrentLanguage();
    program.txtMod->setText(resText(84));
    program.RichTextBox1->setText(resText(115));
}
