// The language window and the switch: which windows take the new texts at once, which ones at
// their next load, and the window's turning icon.
#include "link_ui/only_display.h"
#include "platform/pictures.h"
#include "shell/language_window.h"
#include "shell/logo.h"
#include "shell_fixture.h"
#include "state/texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

QString text(int16_t offset, int id)
{
    return platform::LoadResString(offset + id);
}

// A toolbar button, its tooltip's text id and the shortcut its tooltip names after the text.
struct Tip {
    const char *key;
    int id;
    const char *keys;
};
const Tip tips[] = {{"apri", 59, "Ctrl+O"}, {"salva", 60, "Ctrl+S"}, {"start", 65, "F9"}, {"stop", 66, "Shift+F9"},
                    {"txrx", 77, "F11"},    {"connect", 114, "F5"},  {"Wiz", 184, "F2"},  {"exit", 63, "Ctrl+Q"}};

QString tipText(const QString &text, const Tip &tip)
{
    return text + QStringLiteral(" (") + QLatin1String(tip.keys) + QLatin1Char(')');
}

// Runs `show`, which opens one modal window of Qt's, and `read` on that window once it is up;
// `read` closes it.
void whileShown(const std::function<void()> &show, const std::function<void(QWidget &)> &read)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *up = QApplication::activeModalWidget();
        if (seen || !up)
            return;
        seen = true;
        read(*up);
        up->close();
    });
    poll.start();
    show();
    EXPECT_TRUE(seen);
}

QString withoutMnemonic(const QAbstractButton *button)
{
    return button ? button->text().remove('&') : QStringLiteral("(none)");
}

// The buttons of the real service's box of `style`, in the box's order of choices; Cancel
// answers it.
QStringList boxButtons(int style, const QList<QMessageBox::StandardButton> &choices)
{
    QStringList texts;
    whileShown([style] { platform::WidgetDialogs().msgBox(QStringLiteral("?"), style, QStringLiteral("t")); },
               [&](QWidget &up) {
                   auto *box = qobject_cast<QMessageBox *>(&up);
                   ASSERT_NE(box, nullptr);
                   for (QMessageBox::StandardButton choice : choices)
                       texts << withoutMnemonic(box->button(choice));
                   box->button(QMessageBox::Cancel)->click();
               });
    return texts;
}

// The save dialog's "Look in" and "File name" labels and its two buttons.
QStringList saveDialogTexts(const QString &folder)
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("t");
    request.filter = QStringLiteral("Q58 (*.q58)|*.q58");
    request.initialDir = folder;
    QStringList texts;
    whileShown([&] { platform::WidgetDialogs().saveFile(request); },
               [&](QWidget &up) {
                   for (const char *name : {"lookInLabel", "fileNameLabel"}) {
                       auto *label = up.findChild<QLabel *>(QString::fromLatin1(name));
                       texts << (label ? label->text().remove('&') : QStringLiteral("(none)"));
                   }
                   auto *buttons = up.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
                   ASSERT_NE(buttons, nullptr);
                   for (QAbstractButton *button : buttons->buttons())
                       if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                           texts << withoutMnemonic(button);
                   texts << withoutMnemonic(buttons->button(QDialogButtonBox::Cancel));
               });
    return texts;
}

class LanguageSwitch : public ShellTest {
protected:
    void SetUp() override
    {
        transmitterOn(1);
        state::shell().Connessione_Avvio = false; // the programming window stays not connected
        main = &MisuraForm().get();
        program = &ProgramForm().get();
        language = &LanguageForm().get();
    }
    ~LanguageSwitch() override
    {
        LanguageForm().unload();
        only_displayForm().unload();
    }

    void expectCaptions(int16_t offset)
    {
        const auto t = [offset](int id) { return text(offset, id); };
        Program &p = *program;
        EXPECT_EQ(p.Caption(), t(143));
        const std::pair<platform::Label *, QString> labels[] = {
            {p.Label11, t(229)},
            {p.Label13, t(207)},
            {p.Label16, t(211)},
            {p.Label21, t(221)},
            {p.lbl_soglie1, t(223) + " 1"},
            {p.lbl_soglie2, t(223) + " 2"},
            {p.Label12, t(232)},
            {p.Label7, t(88)},
            {p.Label6, t(107)},
            {p.Label4, t(159)},
            {p.Label10, t(158)},
            {p.Label14, t(105)},
            {p.Label1, t(172)},
            {p.Label5, t(p.Centigradi ? 108 : 109)},
            {p.Label15, t(p.mA4_20 ? 177 : 178)},
            {p.Label9, t(p.BreakDown() ? 175 : 176)},
        };
        for (const auto &[label, caption] : labels)
            EXPECT_EQ(label->Caption(), caption) << label->objectName().toStdString() << " " << caption.toStdString();
        EXPECT_EQ(p.CtlRangeOut->Titolo(), t(215));
        EXPECT_EQ(p.CtlRangeIn->Titolo(), t(208));
        EXPECT_EQ(p.CtlRangeIn->LTMaxp(), t(94));
        EXPECT_EQ(p.CtlRangeIn->LTMinp(), t(95));
        EXPECT_EQ(p.Giunto[0]->Caption(), t(91));
        EXPECT_EQ(p.Linear->Caption(), t(102));
        EXPECT_EQ(p.SmChk->Caption(), t(228));
        EXPECT_EQ(p.Modo->at(0)->Caption(), t(103));
        EXPECT_EQ(p.Modo->at(1)->Caption(), t(104));
        EXPECT_EQ(p.Command1->toolTip(), t(p.Modo->at(1)->Value() ? 104 : 103));
        EXPECT_EQ(p.Soglie->Caption(), t(221));
        EXPECT_EQ(p.CtlRangeIn->Language(), offset);
        EXPECT_EQ(p.CtlRangeOut->Language(), offset);
        EXPECT_EQ(p.txtMod->Text(), t(84));
        EXPECT_EQ(p.RichTextBox1->Text(), t(115));

        Misura &m = *main;
        for (const Tip &tip : tips)
            EXPECT_EQ(m.Toolbar1->Button(QString::fromLatin1(tip.key))->toolTip(), tipText(t(tip.id), tip)) << tip.key;
        const std::pair<QString, QString> menus[] = {
            {m.f->title(), t(58)},
            {m.Apri->Caption(), t(59)},
            {m.Salva->Caption(), t(60)},
            {m.save_name->Caption(), t(61)},
            {m.outofball->Caption(), t(63)},
            {m.azioni->title(), t(64)},
            {m.start->Caption(), t(65)},
            {m.stoppa->Caption(), t(66)},
            {m.opzioni->title(), t(67)},
            {m.porte->Caption(), t(72)},
            {m.lingua->Caption(), t(73)},
            {m.visual->title(), t(76)},
            {m.fullscreen->Caption(), t(77)},
            {m.help->title(), t(79)},
            {m.helpcontext->Caption(), t(81)},
            {m.info->Caption(), t(80)},
        };
        for (const auto &[caption, expected] : menus)
            EXPECT_EQ(caption, expected);
        // The items of the toolbar's commands show their buttons' keys beside the caption, and
        // take none themselves; the other items show none.
        const std::pair<platform::MenuItem *, const char *> keyed[] = {
            {m.Apri, "Ctrl+O"}, {m.Salva, "Ctrl+S"},    {m.outofball, "Ctrl+Q"},
            {m.start, "F9"},    {m.stoppa, "Shift+F9"}, {m.fullscreen, "F11"},
        };
        for (const auto &[item, keys] : keyed) {
            EXPECT_EQ(item->text(), item->Caption() + QLatin1Char('\t') + QLatin1String(keys));
            EXPECT_TRUE(item->shortcut().isEmpty()) << keys;
        }
        for (platform::MenuItem *item : {m.save_name, m.porte, m.lingua, m.mnu_serial, m.helpcontext, m.info})
            EXPECT_EQ(item->text(), item->Caption());
        EXPECT_EQ(p.Label22->Caption(), t(242));
        EXPECT_EQ(m.mnu_serial->Caption(), QStringLiteral("Serial Number"));
        EXPECT_EQ(m.Caption(), QStringLiteral("TarVion"));

        EXPECT_EQ(language->Caption(), t(73));
        EXPECT_EQ(language->Command5->Caption(), t(63));
        EXPECT_EQ(language->Label1->Caption(), QStringLiteral("Italiano"));
        EXPECT_EQ(language->Label2->Caption(), QStringLiteral("English"));

        // The large display, loaded for it when it was not there, and left hidden.
        ASSERT_TRUE(only_displayForm().loaded());
        only_display &display = only_displayForm().get();
        EXPECT_FALSE(display.isVisible());
        EXPECT_EQ(display.Command1->Caption(), t(63));
        EXPECT_EQ(display.Label2->Caption(), t(103));
    }

    Misura *main = nullptr;
    Program *program = nullptr;
    Language *language = nullptr;
};

} // namespace

TEST_F(LanguageSwitch, ButtonsRecaptionEveryWindowThatStaysLoaded)
{
    auto &sh = state::shell();
    auto &ed = state::editor();
    Program &p = *program;
    // Choices whose captions depend on the window's state.
    p.Strumento->setListIndex(3); // voltage: its own range captions until the switch
    ASSERT_NE(p.CtlRangeIn->LTMaxp(), text(300, 94));
    p.BrkOnOff_Click();
    p.ExitVers_Click();
    p.Modo->at(1)->setValue(true);
    const bool wizEnabled = main->Toolbar1->buttonEnabled(QStringLiteral("Wiz"));
    QStringList descriptions;
    for (const Tip &tip : tips)
        descriptions << main->Toolbar1->Button(QString::fromLatin1(tip.key))->text();
    EXPECT_EQ(language->Caption(), QStringLiteral("Lingua"));
    ASSERT_FALSE(only_displayForm().loaded());

    struct Step {
        const char *name;
        platform::CommandButton *button;
        int16_t index;
    };
    const Step steps[] = {{"Italian", language->Command1, 0},
                          {"English", language->Command2, 1},
                          {"English again", language->Command2, 1}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        ed.Dati_Modificati = false;
        ed.In_Caricamento = true;
        s.button->press();
        EXPECT_EQ(sh.Indice_Lingua, s.index);
        EXPECT_EQ(sh.Lingua_Salvata, s.index);
        EXPECT_EQ(sh.Offset_Lingua, s.index * 300);
        EXPECT_TRUE(ed.Dati_Modificati);
        EXPECT_FALSE(ed.In_Caricamento);
        expectCaptions(int16_t(s.index * 300));
        // The lists' entries take the language too, the choice kept.
        EXPECT_EQ(p.Strumento->ListIndex(), 3);
        EXPECT_EQ(p.Strumento->Text(), text(int16_t(s.index * 300), 34));
        EXPECT_EQ(p.Strumento->List(0), text(int16_t(s.index * 300), 31));
        EXPECT_EQ(p.Vuscite->List(0), text(int16_t(s.index * 300), 35));
        // The buttons' descriptions and the wizard button's state stay as they were.
        QStringList now;
        for (const Tip &tip : tips)
            now << main->Toolbar1->Button(QString::fromLatin1(tip.key))->text();
        EXPECT_EQ(now, descriptions);
        EXPECT_EQ(main->Toolbar1->buttonEnabled(QStringLiteral("Wiz")), wizEnabled);
        // The language window stays open.
        EXPECT_TRUE(LanguageForm().loaded());
    }

    // °C and the other directions.
    p.umis_Click();
    ASSERT_FALSE(p.Centigradi);
    p.BrkOnOff_Click();
    p.ExitVers_Click();
    p.Modo->at(0)->setValue(true);
    language->Command1->press();
    expectCaptions(0);
}

TEST_F(LanguageSwitch, RangeControlsSpeakTheNewLanguage)
{
    Program &p = *program;
    language->Command1->press();
    p.CtlRangeIn->setTextMaxP(QStringLiteral("abc"));
    dialogs->answer(platform::AnswerOk);
    p.CtlRangeIn->UserControl_ExitFocus();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("Formato non valido"));

    language->Command2->press();
    dialogs->clear();
    p.CtlRangeOut->setTextMinP(QStringLiteral("x"));
    dialogs->answer(platform::AnswerOk);
    p.CtlRangeOut->UserControl_ExitFocus();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("Invalid Format"));
}

TEST_F(LanguageSwitch, OtherWindowsTakeTheLanguageAtTheirNextLoad)
{
    language->Command1->press();
    logo &splash = logoForm().get();
    splash.Timer1->setEnabled(false);
    EXPECT_EQ(splash.Label2->Caption(), QStringLiteral("Versione 3.06"));

    language->Command2->press();
    EXPECT_EQ(splash.Label2->Caption(), QStringLiteral("Versione 3.06"));
    logoForm().unload();
    dropDeferredDeletes();
    logo &again = logoForm().get();
    again.Timer1->setEnabled(false);
    EXPECT_EQ(again.Label2->Caption(), QStringLiteral("Version 3.06"));
    EXPECT_EQ(again.Label4->Caption(), QStringLiteral("Configuration Software"));
}

TEST_F(LanguageSwitch, TheChosenLanguageGoesIntoTheSettingsAtTheClose)
{
    language->Command1->press();
    state::editor().Dati_Modificati = false;
    main->close();
    EXPECT_EQ(readFile(QStringLiteral("settings.tvn")), bytesOf({0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}));
}

TEST_F(LanguageSwitch, WindowTurnsItsIconWhileShown)
{
    // Loaded afresh with no event loop between its load and the checks: a tick of the real
    // timer while the set-up's windows loaded would already have stepped and stopped it.
    LanguageForm().unload();
    language = &LanguageForm().get();
    Language &w = *language;
    EXPECT_EQ(w.Fotogramma, 6);
    EXPECT_EQ(w.Passo_Lingua, 300);
    EXPECT_EQ(w.Command5->Caption(), QStringLiteral("Exit"));
    EXPECT_EQ(w.Timer1->Interval(), 500);
    EXPECT_TRUE(w.Timer1->Enabled());
    EXPECT_FALSE(w.Command1->icon().isNull());
    EXPECT_FALSE(w.Command2->icon().isNull());

    // The Language item starts the turning and shows the window until Exit hides it.
    // The ticks are the test's own: the real timer is stopped once it is seen running, and a
    // tick it may have given before (a slow machine) only moves the first frame.
    const auto next = [](int16_t frame) { return int16_t(frame == 10 ? 6 : frame + 1); };
    std::vector<int16_t> frames, expected;
    bool timerRunning = false;
    platform::Form::onModalShown = [&](platform::Form &form) {
        if (&form != &w)
            return;
        timerRunning = w.Timer1->Enabled() && w.Timer1->Interval() == 500 && w.isVisible();
        w.Timer1->setEnabled(false);
        int16_t frame = w.Fotogramma, iconShown = frame;
        for (int i = 0; i < 7; ++i) {
            w.Timer1_Timer();
            frames.push_back(w.Fotogramma);
            iconShown = frame;
            frame = next(frame);
            expected.push_back(frame);
        }
        const QImage shown = w.windowIcon().pixmap(16, 16).toImage();
        EXPECT_EQ(shown, platform::resourceIcon(iconShown).pixmap(16, 16).toImage());
        w.Command5->press();
    };
    w.Timer1->setEnabled(false);
    main->lingua->press();
    EXPECT_TRUE(timerRunning);
    EXPECT_EQ(frames, expected);
    EXPECT_TRUE(frames == (std::vector<int16_t>{7, 8, 9, 10, 6, 7, 8})
                || frames == (std::vector<int16_t>{8, 9, 10, 6, 7, 8, 9}))
        << "the turning starts from the window's first frame";
    EXPECT_TRUE(LanguageForm().loaded());
    EXPECT_FALSE(w.isVisible());

    // Hidden, the next tick stops the timer (running, as the hide leaves it); the next opening
    // goes on from where it stopped without loading the window again.
    const int16_t stoppedAt = next(frames.back());
    w.Timer1->setEnabled(true);
    w.Timer1_Timer();
    EXPECT_FALSE(w.Timer1->Enabled());
    EXPECT_EQ(w.Fotogramma, stoppedAt);
    platform::Form::onModalShown = [&](platform::Form &form) {
        if (&form != &w)
            return;
        timerRunning = w.Timer1->Enabled();
        w.Timer1->setEnabled(false);
        const int16_t from = w.Fotogramma;
        w.Timer1_Timer();
        frames.push_back(w.Fotogramma);
        expected.push_back(next(from));
        EXPECT_TRUE(from == stoppedAt || from == next(stoppedAt));
        w.Command5->press();
    };
    main->lingua->press();
    EXPECT_TRUE(timerRunning);
    EXPECT_EQ(frames.back(), expected.back());
    EXPECT_EQ(&LanguageForm().get(), &w);
}

// Qt's own windows, the boxes' standard buttons and the file dialog, take the language from
// the translation the switch loads, and lose it again with English.
TEST_F(LanguageSwitch, QtsOwnBoxesAndFileDialogSpeakTheLanguage)
{
    if (!qtItalianInstalled())
        GTEST_SKIP() << "Qt's Italian translation (qtbase_it.qm, Debian package qt6-translations-l10n) is not in "
                     << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    // The Retry/Cancel box's buttons, the Yes/No/Cancel box's, and the save dialog's "Look in"
    // and "File name" labels and its two buttons.
    struct Step {
        const char *name;
        platform::CommandButton *button;
        const char *texts[3];
    };
    const Step steps[] = {
        {"Italian",
         language->Command1,
         {"Riprova | Annulla", "Sì | No | Annulla", "Cerca in: | Nome del file: | Salva | Annulla"}},
        {"English",
         language->Command2,
         {"Retry | Cancel", "Yes | No | Cancel", "Look in: | File name: | Save | Cancel"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.button->press();
        const QStringList shown[] = {
            boxButtons(platform::ButtonsRetryCancel, {QMessageBox::Retry, QMessageBox::Cancel}),
            boxButtons(platform::ButtonsYesNoCancel, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}),
            saveDialogTexts(folder.path())};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown[i].join(QStringLiteral(" | ")).toStdString(), s.texts[i]);
    }
}

// From the keyboard: Return presses the focused language button (as Space does) and leaves
// the window open; Escape leaves it as Exit does.
TEST_F(LanguageSwitch, ReturnPressesTheFocusedButtonAndEscapeExits)
{
    Language &w = *language;
    state::shell().Offset_Lingua = 0;
    std::vector<int16_t> offsets;
    bool openAfterReturn = false;
    platform::Form::onModalShown = [&](platform::Form &form) {
        if (&form != &w)
            return;
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        for (platform::CommandButton *button : {w.Command2, w.Command1}) {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
            offsets.push_back(state::shell().Offset_Lingua);
        }
        openAfterReturn = w.isVisible();
        QTest::keyClick(w.Command1, Qt::Key_Escape);
        if (w.isVisible()) { // Escape did nothing: fail, not wait
            ADD_FAILURE() << "Escape left the window open";
            w.Command5_Click();
        }
    };
    main->lingua->press();
    platform::Form::onModalShown = nullptr;
    EXPECT_EQ(offsets, (std::vector<int16_t>{300, 0}));
    EXPECT_TRUE(openAfterReturn);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(LanguageForm().loaded());
    expectCaptions(0);
}

// Every opening starts with the focus where the first did, whichever button had it when the
// window was left: after Tab to Exit and Escape, the next opening's Return chooses the
// language of the first button and leaves the window open. In both languages.
TEST_F(LanguageSwitch, EachOpeningStartsWithTheFocusOfTheFirst)
{
    Language &w = *language;
    for (const int16_t offset : {int16_t(0), int16_t(300)}) {
        SCOPED_TRACE(offset);
        state::shell().Offset_Lingua = offset;
        Imposta_Lingua();
        std::vector<QWidget *> firstFocus;
        bool openAfterReturn = false;
        int opening = 0;
        platform::Form::onModalShown = [&](platform::Form &form) {
            if (&form != &w)
                return;
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            // A window shown again after its hiding is not always made active by the offscreen
            // platform: as the desktop does.
            if (!w.isActiveWindow())
                QApplication::setActiveWindow(&w);
            ASSERT_TRUE(w.isActiveWindow());
            firstFocus.push_back(QApplication::focusWidget());
            if (opening++ == 0) {
                // Tab round to Exit, then Escape.
                for (int guard = 0; guard < 5 && QApplication::focusWidget() != w.Command5; ++guard)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), w.Command5);
                QTest::keyClick(w.Command5, Qt::Key_Escape);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                openAfterReturn = w.isVisible();
                w.Command5_Click();
            }
        };
        main->lingua->press();
        EXPECT_FALSE(w.isVisible());
        main->lingua->press();
        platform::Form::onModalShown = nullptr;
        ASSERT_EQ(firstFocus.size(), 2u);
        EXPECT_EQ(firstFocus[0], w.Command1);
        EXPECT_EQ(firstFocus[1], w.Command1);
        EXPECT_TRUE(openAfterReturn);
        EXPECT_EQ(state::shell().Offset_Lingua, 0); // the first button's language
        expectCaptions(0);
    }
}
