#pragma once
// The main window: the program's frame with its menus, toolbar and reading panel, inside
// whose client area the programming window lives as a frameless child. Its load builds the
// toolbar and menus in the current language and probes the serial ports; its resize keeps the
// programming window in place; closing it writes the settings and ends the program.
//
// The client area is a scrolling area whose widget holds the programming window as a plain
// child widget (not an MDI sub-window): the child's own position, visibility and load/unload
// are then exactly the window's, and the frame scrolls when it is smaller than the child.
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/toolbar.h"

#include <QFrame>
#include <QIcon>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>

class Misura : public platform::Form {
    Q_OBJECT
public:
    explicit Misura(QWidget *parent = nullptr);
    ~Misura() override;

    // Window events.
    void Form_Load() override { MDIForm_Load(); }
    bool Form_QueryUnload() override;
    void Form_Unload() override { MDIForm_Unload(); }
    void MDIForm_Load();
    void MDIForm_Resize();
    void MDIForm_QueryUnload(bool &cancel);
    void MDIForm_Unload();

    // Shows the window. The resize that showing brings is handled once the window is on
    // screen, so that the programming window's load (which that resize starts) runs with the
    // main window and its reading panel visible.
    void Show();

    // Back colour of the client area (RGB).
    void setBackColor(unsigned rgb);
    // The area the programming window is placed in.
    QWidget *clientArea() const { return client_; }

    // Menu and toolbar commands.
    void Apri_Click();
    void Salva_Click();
    void save_name_Click();
    void outofball_Click();
    void porte_Click();
    void lingua_Click();
    void mnu_serial_Click();
    void start_Click();
    void stoppa_Click();
    void fullscreen_Click();
    void helpcontext_Click();
    void info_Click();
    void Toolbar1_ButtonClick(const QString &key);
    void Timer1_Timer();
    // Unloads the programming window and loads and shows it again ("connect", a new port).
    void reloadProgram();
    // Gives the keyboard focus to the window's first control, where the first Tab would put
    // it: nothing has it once the programming window has been (re)loaded.
    void focusFirstControl();

    // ---- controls ----
    QMenuBar *menuBar = nullptr;
    QMenu *f = nullptr;
    platform::MenuItem *Apri = nullptr;
    platform::MenuItem *Salva = nullptr;
    platform::MenuItem *save_name = nullptr;
    QAction *separatore = nullptr;
    platform::MenuItem *outofball = nullptr;
    QMenu *opzioni = nullptr;
    platform::MenuItem *porte = nullptr;
    platform::MenuItem *lingua = nullptr;
    platform::MenuItem *mnu_serial = nullptr;
    QMenu *azioni = nullptr;
    platform::MenuItem *start = nullptr;
    platform::MenuItem *stoppa = nullptr;
    QMenu *visual = nullptr;
    platform::MenuItem *fullscreen = nullptr;
    QMenu *help = nullptr;
    platform::MenuItem *helpcontext = nullptr;
    platform::MenuItem *info = nullptr;

    platform::Toolbar *Toolbar1 = nullptr;
    // The toolbar's pictures, each under its button's key. A button's text is its
    // description; its tooltip is what the language switch changes.
    QMap<QString, QIcon> ImageList1;

    QFrame *Picture1 = nullptr; // reading panel
    platform::Label *Label1 = nullptr;
    platform::ProgressBar *ProgressBar1 = nullptr;
    platform::Timer *Timer1 = nullptr; // progress timer

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void setMenuCaptions();
    void registerControls();
    void fitClientToProgram();
    void deliverPendingResize();

    QScrollArea *mdiClient_ = nullptr;
    QWidget *client_ = nullptr;
    QPointer<QWidget> program_;
    bool resizePending_ = false;
    bool reloading_ = false;
};

platform::FormInstance<Misura> &MisuraForm();
