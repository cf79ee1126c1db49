#include "shell/about_box.h"

#include "platform/pictures.h"
#include "state/texts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <algorithm>

namespace {

// A key that types a character (Enter and Escape included) closes the window; bare
// modifiers and cursor keys do not.
int characterOf(const QKeyEvent *event)
{
    const QString text = event->text();
    return text.isEmpty() ? 0 : int(text.at(0).unicode());
}

// Room on a title bar for the window's icon, the close box and the margins, in pixels.
constexpr int titleBarAllowance = 96;

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : platform::Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    centreOnScreenWhenShown();
    picIcon = new QLabel(this);
    for (auto &label : lblLabels)
        label = new platform::Label(QString(), this);
    QFont name = lblLabels[0]->font();
    name.setBold(true);
    name.setPointSize(name.pointSize() + 4);
    lblLabels[0]->setFont(name);
    lblLabels[2]->hide();
    cmdOK = new platform::CommandButton(QString(), this);
    cmdOK->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblLabels[0], 0, 1);
    grid->addWidget(lblLabels[1], 1, 1);
    grid->addWidget(lblLabels[2], 2, 1);
    grid->addWidget(cmdOK, 3, 1, Qt::AlignRight);

    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdOK->installEventFilter(this);
}

void AboutBox::Form_Load()
{
    cmdOK->setCaption(QStringLiteral("&OK"));
    setCaption(state::resText(179));
    picIcon->setPixmap(platform::resourceIcon(1006).pixmap(32, 32));
    lblLabels[0]->setCaption(state::resText(180));
    lblLabels[1]->setCaption(state::resText(181));

    // The box is at least as wide as its caption with the title bar's icon and close box
    // beside it; the text column takes what is missing.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(Caption()) + titleBarAllowance;
    const int shortBy = captionWidth - sizeHint().width();
    if (shortBy > 0) {
        int column = cmdOK->sizeHint().width();
        for (const platform::Label *label : lblLabels)
            column = std::max(column, label->sizeHint().width());
        lblLabels[1]->setMinimumWidth(column + shortBy);
    }
}

void AboutBox::cmdOK_Click()
{
    unloadNow();
}

void AboutBox::cmdOK_KeyPress(int keyAscii)
{
    Q_UNUSED(keyAscii);
    unloadNow();
}

void AboutBox::Form_KeyPress(int keyAscii)
{
    Q_UNUSED(keyAscii);
    unloadNow();
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    if (const int key = characterOf(event)) {
        Form_KeyPress(key);
        return;
    }
    platform::Form::keyPressEvent(event);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmdOK && event->type() == QEvent::KeyPress) {
        if (const int key = characterOf(static_cast<QKeyEvent *>(event))) {
            cmdOK_KeyPress(key);
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

platform::FormInstance<AboutBox> &AboutBoxForm()
{
    static platform::FormInstance<AboutBox> instance;
    return instance;
}
