#pragma once
// The controls of the main window and of the programming window that other windows (the
// connection test, the job window, the dialogs) and the views of the device procedures
// (link_ui/window_views.h) set. Each window registers its controls here when it is
// created and clears them when it goes, so those never need the window class itself. Every
// pointer may be null (no window yet, or a test without one); the helpers below then do
// nothing. The registry has a namespace of its own: it holds controls, which the shared
// state below the windows never does.
#include "platform/controls.h"
#include "platform/toolbar.h"

#include <array>
#include <functional>

class QMenu;

namespace window_registry {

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
};

// The large display, once created: its value label while it is visible, nullptr otherwise.
struct LargeDisplayControls {
    std::function<platform::Label *()> visibleLabel;
};

MainWindowControls &mainWindow();
ProgramControls &programWindow();
LargeDisplayControls &largeDisplay();

// Null-safe setters for the commonest cases.
void setToolbarButtonEnabled(const QString &key, bool enabled);
void setToolbarEnabled(bool enabled);
void setMenuEnabled(platform::MenuItem *item, bool enabled);
void setButtonEnabled(platform::CommandButton *button, bool enabled);
void setText(platform::TextBox *box, const QString &text);
void setText(platform::MultiText *box, const QString &text);

// The commands that start and stop a job stand in three places: the programming window's
// buttons Command1 and Command3, the main window's items start and stoppa, and its toolbar's
// "start" and "stop". A change of the connection sets all of them; a job sets a part.
enum class JobCommand { Start, Stop, Both };
enum class CommandPlaces {
    Everywhere,
    ButtonsAndMenu, // a job that turns off the whole toolbar leaves its buttons as they are
};
// `start` and `stop` are the programming window's buttons; a window passes its own, as it may
// not be the registered one while a reload creates the next.
void setJobCommandsEnabled(platform::CommandButton *start, platform::CommandButton *stop, JobCommand which,
                           bool enabled, CommandPlaces places = CommandPlaces::Everywhere);
// The same with the registered programming window's buttons.
void setJobCommandsEnabled(JobCommand which, bool enabled, CommandPlaces places = CommandPlaces::Everywhere);

} // namespace window_registry
