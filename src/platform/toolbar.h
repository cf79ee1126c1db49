#pragma once
// Toolbar with buttons found by key, menu items and the menu bar's keys.
#include <QAction>
#include <QKeySequence>
#include <QMap>
#include <QToolBar>
#include <functional>

class QMenuBar;

namespace platform {

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);
    // Adds a button; its click, and its shortcut key while the bar's window is active, run
    // ButtonClick with the key. The bar is not a Tab stop, so the shortcut is the keyboard's
    // way to a button; the tooltip names it after the tip, as "Open (Ctrl+O)".
    QAction *addButton(const QString &key, const QIcon &icon, const QString &tip,
                       const QKeySequence &shortcut = QKeySequence());
    // Sets a button's tooltip to the tip followed by its shortcut.
    void setButtonTip(const QString &key, const QString &tip);
    void addSeparatorItem() { addSeparator(); }
    // The button with that key, nullptr when none.
    QAction *Button(const QString &key) const { return buttons_.value(key, nullptr); }
    void setButtonEnabled(const QString &key, bool enabled);
    bool buttonEnabled(const QString &key) const;
    // Presses a button as the user would (nothing when it or the bar is disabled).
    void press(const QString &key);
    QStringList keys() const { return order_; }
    std::function<void(const QString &key)> ButtonClick;

private:
    QMap<QString, QAction *> buttons_;
    QStringList order_;
};

// A menu item: caption, Enabled, Visible and Click.
class MenuItem : public QAction {
    Q_OBJECT
public:
    explicit MenuItem(const QString &caption, QObject *parent = nullptr);
    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    // Shows beside the caption, as desktop menus show an item's key, the key of the toolbar
    // button that runs the same command. The item takes no key itself: the button's is the
    // command's one key, which the button's rules govern (a disabled button or bar takes none).
    // The key's text is taken again at every caption, in the toolkit's language of the moment.
    void setKeyShown(const QKeySequence &keys);
    // Runs Click as a choice by the user would (nothing when disabled or hidden).
    void press();
    std::function<void()> Click;

private:
    QString caption_;
    QKeySequence keyShown_;
};

// The menu bar's keys while its window is active: F10 opens its first menu that can open, and
// Alt alone takes the bar to the keyboard (the program's style asks the bar for that, see
// look_style.h); then the arrows move, Return opens and Escape steps back out. The menus carry
// no accelerators, so these are the keyboard's way to the items that have no toolbar key.
void useMenuBarKeys(QMenuBar &bar);

} // namespace platform
