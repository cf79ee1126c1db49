/*
 * Toolbar keeps its actions in a map by string key, plus a list of keys in the order they were
 * added. Each action's trigger calls ButtonClick with its key, so callers work with keys, not
 * actions. MenuItem keeps its caption apart from the key text shown after a tab, so either can
 * change and the item's text is rebuilt from both. useMenuBarKeys adds an F10 shortcut that makes
 * the first menu that can open the bar's active action.
 */
#include "platform/toolbar.h"

#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace platform {

Toolbar::Toolbar(QWidget *parent) : QToolBar(parent)
{
    // The bar stays fixed where the window put it; it cannot be dragged or torn off.
    setMovable(false);
    setFloatable(false);
}

namespace {

QString tipWithShortcut(const QAction &action, const QString &tip)
{
    const QKeySequence keys = action.shortcut();
    // With no shortcut the tip is left as given.
    if (keys.isEmpty())
        return tip;
    return tip + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

} // namespace

QAction *Toolbar::addButton(const QString &key, const QIcon &icon, const QString &tip, const QKeySequence &shortcut)
{
    QAction *action = addAction(icon, tip);
    // The shortcut is set before the tooltip so that tipWithShortcut finds it.
    action->setShortcut(shortcut);
    action->setToolTip(tipWithShortcut(*action, tip));
    buttons_.insert(key, action);
    order_ << key;
    // The key is copied into the lambda, and ButtonClick is looked up at each click, so it can be
    // assigned after the buttons are added.
    connect(action, &QAction::triggered, this, [this, key] {
        if (ButtonClick)
            ButtonClick(key);
    });
    return action;
}

void Toolbar::setButtonTip(const QString &key, const QString &tip)
{
    // An unknown key does nothing.
    if (QAction *a = Button(key))
        a->setToolTip(tipWithShortcut(*a, tip));
}

void Toolbar::setButtonEnabled(const QString &key, bool enabled)
{
    if (QAction *a = Button(key))
        a->setEnabled(enabled);
}

bool Toolbar::buttonEnabled(const QString &key) const
{
    const QAction *a = Button(key);
    return a && a->isEnabled();
}

void Toolbar::press(const QString &key)
{
    QAction *a = Button(key);
    // The bar's own enabled state is checked as well as the action's, matching what a user could
    // click.
    if (a && a->isEnabled() && isEnabled())
        a->trigger();
}

MenuItem::MenuItem(const QString &caption, QObject *parent) : QAction(caption, parent), caption_(caption)
{
    connect(this, &QAction::triggered, this, [this] {
        if (Click)
            Click();
    });
}

void MenuItem::setCaption(const QString &caption)
{
    // The bare caption is stored so setKeyShown can rebuild the text. Caption "Open" with Ctrl+O
    // shown becomes "Open\tCtrl+O".
    caption_ = caption;
    // A menu shows what follows a tab in an item's text as the item's key.
    setText(keyShown_.isEmpty() ? caption : caption + QLatin1Char('\t') + keyShown_.toString(QKeySequence::NativeText));
}

void MenuItem::setKeyShown(const QKeySequence &keys)
{
    keyShown_ = keys;
    // Reapplies the stored caption so the new key text appears.
    setCaption(caption_);
}

void MenuItem::press()
{
    if (isEnabled() && isVisible())
        trigger();
}

void useMenuBarKeys(QMenuBar &bar)
{
    // Parented to the bar, so the shortcut is deleted along with it.
    auto *key = new QShortcut(QKeySequence(Qt::Key_F10), &bar);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &bar, [&bar] {
        // Actions without a menu, and hidden or disabled menus, are passed over. If none
        // qualifies, F10 does nothing.
        for (QAction *menu : bar.actions())
            if (menu->isVisible() && menu->isEnabled() && menu->menu()) {
                bar.setActiveAction(menu);
                return;
            }
    });
}

} // namespace platform
