#pragma once
// The controls of the main window and of the programming window that lower layers (the
// serial link, the measurement, the connection test) set. Each window registers its controls
// here when it is created and clears them when it goes, so a lower layer never needs the
// window class itself. Every pointer may be null (no window yet, or a test without one); the
// helpers below then do nothing.
#include "platform/controls.h"
#include "platform/toolbar.h"

#include <array>
#include <functional>

class QMenu;

namespace state {

struct MainWindowControls {
    platform::ProgressBar *ProgressBar1 = nullptr; // reading progress
    platform::Label *Label1 = nullptr;             // text beside the progress bar
    QWidget *Picture1 = nullptr;                   // reading panel
    platform::Timer *Timer1 = nullptr;
    platform::Toolbar *Toolbar1 = nullptr;
    platform::MenuItem *start = nullptr;
    platform::MenuItem *stoppa = nullptr;
    platform::MenuItem *mnu_serial = nullptr;
    platform::MenuItem *porte = nullptr;
    platform::MenuItem *lingua = nullptr;
    platform::MenuItem *fullscreen = nullptr;
    // The menus f, opzioni, azioni, visual and help, enabled and disabled as a whole.
    std::array<QMenu *, 5> menus{};
    // Unloads the programming window, then loads it again (its load reconnects) and shows it.
    std::function<void()> reloadProgram;
};

struct ProgramControls {
    platform::CommandButton *Command1 = nullptr; // Start
    platform::CommandButton *Command3 = nullptr; // Stop
    platform::MultiText *txtMod = nullptr;       // device name
    platform::MultiText *RichTextBox1 = nullptr; // summary
    platform::Label *display = nullptr;
    platform::Label *Label2 = nullptr;
    platform::Label *Label19 = nullptr;
    platform::Label *Label20 = nullptr;
    platform::ProgressBar *ProgressBar1 = nullptr;
    platform::Shape *Spia = nullptr;
    platform::Shape *Allarme1 = nullptr;
    platform::Shape *Allarme2 = nullptr;
    platform::Label *Label5 = nullptr; // temperature unit caption
    // The programming window's public operations that lower layers call.
    std::function<QString()> Conf_Err_Comm;
};

// The device job window while it is loaded: it registers how it hides itself, so that the first
// measured value can uncover the programming window while the job goes on.
struct JobWindowControls {
    std::function<void()> hideVideo;
};

// The large display, once created: its value label while it is visible, nullptr otherwise.
struct LargeDisplayControls {
    std::function<platform::Label *()> visibleLabel;
};

MainWindowControls &mainWindow();
ProgramControls &programWindow();
JobWindowControls &jobWindow();
LargeDisplayControls &largeDisplay();

// The three operations lower layers ask of the windows above them. Each runs what the window
// registered; with nothing registered it throws std::logic_error naming the missing
// connection, since a job that runs on without its window would leave the screen wrong.
// The programming window's not-connected state; returns its "Ok".
QString confErrComm();
// The main window unloads the programming window and loads it again.
void reloadProgram();
// The device job window hides itself while its job goes on.
void hideJobWindow();

// Null-safe setters for the commonest cases.
void setToolbarButtonEnabled(const QString &key, bool enabled);
void setToolbarEnabled(bool enabled);
void setMenuEnabled(platform::MenuItem *item, bool enabled);
void setButtonEnabled(platform::CommandButton *button, bool enabled);
void setText(platform::TextBox *box, const QString &text);
void setText(platform::MultiText *box, const QString &text);

} // namespace state
