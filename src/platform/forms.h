#pragma once
// Windows with a load/unload life cycle: a window is created, and its Form_Load runs, at
// the first access; it keeps its state while hidden until it is unloaded; an unloaded window
// is created afresh at the next access. A modal showing returns when the window is hidden or
// unloaded.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

class CommandButton;

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~Form() override;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // Shows modeless.
    void Show();
    // Shows modal: returns when the window is hidden or unloaded.
    void ShowModal();
    void Hide();
    bool isModalShowing() const { return modalDepth_ > 0; }
    // Positions in twips inside the parent (or on the screen for top-level windows).
    void setTopTwips(int twips);
    void setLeftTwips(int twips);

    bool isUnloaded() const { return unloaded_; }

    // The window opens in the middle of its screen at its first showing, sized by then, so
    // that it does not depend on a window manager to place it; later showings keep where the
    // window was left.
    void centreOnScreenWhenShown() { centreWhenShown_ = true; }

    // The keys of a dialog, as desktop users expect: Return presses the focused button, and
    // from anywhere else the window's default button; Escape presses its cancel button, or
    // closes the window as its close box does when it has none. A button that is hidden or
    // disabled is not pressed. The focus moves to the pressed button first, as a click would
    // move it, so a box's LostFocus runs before the button acts; a LostFocus that takes the
    // focus back keeps the button from acting. Windows that do not ask for this leave both
    // keys to their controls and the window above; so does one that asked, for a key it
    // found no shown button for. A window placed inside another takes the keys that its own
    // controls leave alone. Such a window shows its focus from its first showing, as after a
    // Tab, since Return acts on it.
    void useDialogKeys(CommandButton *defaultButton, CommandButton *cancelButton);
    // While the default button shows, Return presses a focused button only when it lies in
    // `group` (the default button's own row); on any other button Return is the default
    // button's too, so a button the window points the user at (one that flips a setting or
    // starts a job) is worked by Space or a click, never by a Return meant to move on. While
    // the default button does not show, Return presses the focused button as before.
    void pressFocusedButtonsOnlyIn(QWidget *group) { returnGroup_ = group; }

    // Runs once, when the window is created through its FormInstance.
    virtual void Form_Load() {}
    // Runs when the window is unloaded (by code or the close box); the window then goes.
    virtual void Form_Unload() {}
    // The close box: return false to keep the window (QueryUnload's Cancel).
    virtual bool Form_QueryUnload() { return true; }

    // Hands the window to its end: Form_Unload, hide, end a modal showing, delete later.
    void unloadNow();

    // Tests: runs right after a window starts a modal showing (from the event loop), so a
    // test can act inside the modal window as the user would.
    static std::function<void(Form &)> onModalShown;

signals:
    void hiddenOrUnloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool pressForKey(CommandButton *button);
    bool focusedTakesReturn(const CommandButton *focused) const;

    bool dialogKeys_ = false;
    QPointer<CommandButton> defaultButton_;
    QPointer<CommandButton> cancelButton_;
    QPointer<QWidget> returnGroup_;
    int modalDepth_ = 0;
    bool unloaded_ = false;
    bool centreWhenShown_ = false;
};

// Moves a top-level window to the middle of the available area of its screen.
void centreOnScreen(QWidget &window);

// The implicit global instance of a window class.
template <class T> class FormInstance {
public:
    // How to create the window (e.g. with the main window as parent); default: top level.
    std::function<T *()> create = [] { return new T(); };

    T &get()
    {
        if (!form_ || form_->isUnloaded()) {
            T *f = create();
            form_ = f;
            f->Form_Load();
        }
        return *form_;
    }
    T &operator()() { return get(); }
    T *operator->() { return &get(); }
    bool loaded() const { return form_ && !form_->isUnloaded(); }
    T *peek() const { return loaded() ? form_.data() : nullptr; }
    void unload()
    {
        if (loaded())
            form_->unloadNow();
        form_ = nullptr;
    }

private:
    QPointer<T> form_;
};

} // namespace platform
