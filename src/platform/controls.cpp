#include "platform/controls.h"
#include "platform/look_style.h"
#include "platform/run_time_error.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

QColor rgbColor(unsigned rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void setUpLook()
{
    // First, since a new style puts back the palette its own way.
    if (!qobject_cast<LookStyle *>(QApplication::style()))
        QApplication::setStyle(new LookStyle(QApplication::style()->name()));
    // The windows are painted in fixed mid greys (the main window's C0C0C0, the frames a shade
    // darker); the style's own disabled grey nearly vanishes on them. This one keeps a disabled
    // caption readable there and on the lighter dialogs, and still plainly greyed.
    QPalette palette = QApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, rgbColor(disabledTextRgb));
    QApplication::setPalette(palette);
}

void setUpDisplay()
{
    // Without shared memory a repaint goes to the server over the connection like any other
    // request, and nothing waits for its answer.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

// ---- ComboList ----

ComboList::ComboList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // A pick by the user runs Click even for the entry already selected.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (Click)
            Click();
    });
}

void ComboList::AddItem(const QString &text)
{
    addItem(text);
}

void ComboList::setList(int index, const QString &text)
{
    if (index < 0 || index >= count())
        throw RunTimeError(errInvalidProperty, "Invalid property value");
    if (itemText(index) != text)
        setItemText(index, text);
}

int ComboList::ListIndex() const
{
    const int index = currentIndex();
    if (isEditable() && index >= 0 && currentText() != itemText(index))
        return -1;
    return index;
}

void ComboList::Clear()
{
    clear();
}

void ComboList::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw RunTimeError(errInvalidProperty, "Invalid property value");
    setCurrentIndex(index);
    if (index >= 0 && Click)
        Click();
}

void ComboList::setText(const QString &text)
{
    const int index = findText(text, Qt::MatchFixedString);
    if (index < 0) {
        setCurrentIndex(-1);
        return;
    }
    setListIndex(index);
}

// ---- ListBox ----

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *) {
        if (Click)
            Click();
    });
}

void ListBox::AddItem(const QString &text)
{
    addItem(text);
}
void ListBox::Clear()
{
    clear();
}

QString ListBox::List(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->text() : QString();
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw RunTimeError(errInvalidProperty, "Invalid property value");
    setCurrentRow(index);
    if (index >= 0 && Click)
        Click();
}

QString ListBox::Text() const
{
    return List(currentRow());
}

void ListBox::setText(const QString &text)
{
    for (int i = 0; i < count(); ++i)
        if (QString::compare(item(i)->text(), text, Qt::CaseInsensitive) == 0) {
            setListIndex(i);
            return;
        }
    setCurrentRow(-1);
}

// ---- CheckBox ----

CheckBox::CheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::clicked, this, [this](bool) {
        if (Click)
            Click();
    });
}

void CheckBox::setValue(int value)
{
    if (value != 0 && value != 1)
        throw RunTimeError(errInvalidProperty, "Invalid property value");
    if (value == Value())
        return;
    setChecked(value == 1);
    if (Click)
        Click();
}

// ---- OptionButton / OptionArray ----

OptionButton::OptionButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent)
{
    connect(this, &QRadioButton::clicked, this, [this](bool) {
        if (Click)
            Click();
    });
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            keepTabStopOnChoice();
    });
}

void OptionButton::keepTabStopOnChoice()
{
    QList<QAbstractButton *> members;
    if (QButtonGroup *own = group())
        members = own->buttons();
    else if (autoExclusive() && parentWidget())
        for (QAbstractButton *b : parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            if (b->autoExclusive() && !b->group() && qobject_cast<QRadioButton *>(b))
                members << b;
    const auto chosen = std::find_if(members.begin(), members.end(), [](QAbstractButton *b) { return b->isChecked(); });
    if (chosen == members.end())
        return;
    for (QAbstractButton *b : members) {
        const Qt::FocusPolicy policy = b->focusPolicy();
        b->setFocusPolicy(b == *chosen ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                       : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

void OptionButton::focusInEvent(QFocusEvent *event)
{
    // Qt gives the Tab stop to the focused option here; it goes back to the checked one.
    QRadioButton::focusInEvent(event);
    keepTabStopOnChoice();
}

void OptionButton::setValue(bool value)
{
    if (!value) {
        // Only the group's own choice clears a button; turning one off alone leaves none.
        const bool exclusive = autoExclusive();
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(exclusive);
        return;
    }
    setChecked(true);
    if (Click)
        Click();
}

OptionArray::OptionArray(int count, QWidget *parent)
{
    auto *group = new QButtonGroup(parent);
    group->setExclusive(true);
    for (int i = 0; i < count; ++i) {
        auto *button = new OptionButton(QString(), parent);
        group->addButton(button, i);
        button->Click = [this, i] {
            if (Click)
                Click(i);
        };
        buttons_.push_back(button);
    }
}

int OptionArray::selected() const
{
    for (int i = 0; i < size(); ++i)
        if (buttons_[i]->isChecked())
            return i;
    return -1;
}

// ---- CommandButton ----

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    connect(this, &QPushButton::clicked, this, [this](bool) {
        if (Click)
            Click();
    });
}

void CommandButton::press()
{
    if (isEnabled() && Click)
        Click();
}

void CommandButton::setBackColor(unsigned rgb)
{
    if (rgb == backColor_ && testAttribute(Qt::WA_SetPalette))
        return;
    backColor_ = rgb;
    // The roles a "background-color" rule would set, so the face looks the same.
    QPalette p = palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        p.setColor(role, rgbColor(rgb));
    setPalette(p);
}

// ---- TextBox ----

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString &) {
        if (!quiet_ && Change)
            Change();
    });
    showSelection(false);
}

void TextBox::showSelection(bool shown)
{
    if (shown == selectionShown_)
        return;
    selectionShown_ = shown;
    QPalette p = palette();
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    for (std::size_t i = 0; i < std::size(groups); ++i) {
        const QPalette::ColorGroup g = groups[i];
        if (shown) {
            p.setBrush(g, QPalette::Highlight, highlight_[i]);
            p.setBrush(g, QPalette::HighlightedText, highlightedText_[i]);
        } else {
            highlight_[i] = p.brush(g, QPalette::Highlight);
            highlightedText_[i] = p.brush(g, QPalette::HighlightedText);
            p.setBrush(g, QPalette::Highlight, Qt::transparent);
            p.setBrush(g, QPalette::HighlightedText, p.brush(g, QPalette::Text));
        }
    }
    setPalette(p);
}

void TextBox::setText(const QString &text)
{
    if (text == this->text())
        return;
    QLineEdit::setText(text);
}

int TextBox::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TextBox::SelLength() const
{
    return hasSelectedText() ? int(selectedText().size()) : 0;
}

void TextBox::setSelStart(int start)
{
    setCursorPosition(std::clamp(start, 0, int(text().size())));
}

void TextBox::setSelLength(int length)
{
    const int start = SelStart();
    setSelection(start, std::clamp(length, 0, int(text().size()) - start));
}

void TextBox::selectAllAndFocus()
{
    setSelection(0, int(text().size()));
    setFocus(Qt::OtherFocusReason);
}

void TextBox::typeText(const QString &text)
{
    for (QChar c : text) {
        int key = c.unicode();
        if (KeyPress)
            KeyPress(key);
        if (key == 0 || isReadOnly())
            continue;
        if (key == 8) {
            backspace();
            continue;
        }
        insert(QString(QChar(key)));
    }
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    const bool character =
        t.size() == 1 && t[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (character && KeyPress) {
        int key = t[0].unicode();
        KeyPress(key);
        if (key == 0)
            return;
        if (key != t[0].unicode()) {
            if (!isReadOnly())
                insert(QString(QChar(key)));
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
    if (keepsReturn() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        event->accept();
}

namespace {
// The focus moves between controls only when it moves inside the program's windows; a
// window losing or regaining activation, a popup, or a window going away is no move.
bool movesBetweenControls(const QFocusEvent *event, const QWidget *box)
{
    const Qt::FocusReason r = event->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
        return false;
    return box->isVisible();
}
} // namespace

void TextBox::focusInEvent(QFocusEvent *event)
{
    showSelection(true);
    QLineEdit::focusInEvent(event);
    if (GotFocus && movesBetweenControls(event, this))
        GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    showSelection(false);
    QLineEdit::focusOutEvent(event);
    if (LostFocus && movesBetweenControls(event, this))
        LostFocus();
}

// ---- MultiText ----

MultiText::MultiText(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(false);
    // Tab and Shift+Tab move the focus on, as in any multi-line box of a dialog; a tab
    // character has no place in these texts, and a trapped focus would leave the window
    // unusable from the keyboard.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!setting_)
            text_ = toPlainText(); // typed by the user
        if (Change)
            Change();
    });
}

void MultiText::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    setting_ = true;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    setPlainText(shown);
    setting_ = false;
}

void MultiText::setVisibleLines(int lines)
{
    // The document lays each line out a little taller than the font's line spacing; a pixel of
    // room a line keeps the last one from calling up the scroll bar.
    const QMargins inner = contentsMargins();
    const int margins = int(std::ceil(document()->documentMargin() * 2)) + inner.top() + inner.bottom();
    setFixedHeight((fontMetrics().lineSpacing() + 1) * lines + margins + 2);
}

// ---- Label ----

Label::Label(const QString &caption, QWidget *parent) : QLabel(caption, parent) {}

void Label::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    if (Change)
        Change();
}

void Label::setBackColor(unsigned rgb)
{
    // The measurement sets the trip labels every pass; the same colour neither rebuilds the
    // palette nor repaints.
    if (rgb == backColor_ && autoFillBackground())
        return;
    backColor_ = rgb;
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, rgbColor(rgb));
    setPalette(p);
}

void Label::setForeColor(unsigned rgb)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, rgbColor(rgb));
    setPalette(p);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() && Click)
        Click();
}

// ---- Frame ----

Frame::Frame(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

// ---- ProgressBar ----

namespace {
constexpr int barSteps = 10000;
// About one frame of a 60 Hz screen.
constexpr int barPaceMs = 16;
} // namespace

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    QProgressBar::setRange(0, barSteps);
    setTextVisible(false);
    pace_.setSingleShot(true);
    pace_.setInterval(barPaceMs);
    connect(&pace_, &QTimer::timeout, this, [this] { paintStep(); });
    redraw();
}

void ProgressBar::setMin(double min)
{
    min_ = float(min);
    if (max_ < min_)
        max_ = min_;
    value_ = std::clamp(value_, min_, max_);
    redraw();
}

void ProgressBar::setMax(double max)
{
    max_ = float(max);
    if (min_ > max_)
        min_ = max_;
    value_ = std::clamp(value_, min_, max_);
    redraw();
}

void ProgressBar::setValue(double value)
{
    const float v = float(value);
    if (!(v >= min_ && v <= max_))
        throw RunTimeError(errInvalidProperty, "Invalid property value");
    value_ = v;
    redraw();
}

void ProgressBar::redraw()
{
    const double span = max_ - min_;
    const int step = span > 0 ? int(std::lround((value_ - min_) / span * barSteps)) : 0;
    step_ = std::clamp(step, 0, barSteps);
    // The base bar repaints at once on every visible change; a bar on screen is brought up to
    // date by the event loop instead, once for all the values set meanwhile, so that a read
    // does not wait for the painting between its bytes.
    if (!isVisible()) {
        pace_.stop();
        paintStep();
    } else if (!pace_.isActive() && step_ != QProgressBar::value()) {
        // A measurement sets the same value pass after pass; only a new one is worth a wake-up.
        pace_.start();
    }
}

void ProgressBar::paintStep()
{
    QProgressBar::setValue(step_);
}

// ---- Slider ----

Slider::Slider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setTracking(true);
    connect(this, &QSlider::sliderMoved, this, [this](int) {
        if (Scroll)
            Scroll();
    });
    connect(this, &QSlider::valueChanged, this, [this](int) {
        // While dragging only Scroll runs; Change follows when the user lets go.
        if (!quiet_ && !isSliderDown() && Change)
            Change();
    });
    connect(this, &QSlider::sliderReleased, this, [this] {
        if (Change)
            Change();
    });
}

void Slider::setValue(int value)
{
    if (value < minimum() || value > maximum())
        throw RunTimeError(errInvalidProperty, "Invalid property value");
    QSlider::setValue(value);
}

// ---- Shape ----

Shape::Shape(Kind kind, QWidget *parent) : QWidget(parent), kind_(kind) {}

void Shape::setFillColor(unsigned rgb)
{
    // The lamps are set every measurement pass; a repaint also repaints the box behind them,
    // so the same colour paints nothing.
    if (rgb == fill_)
        return;
    fill_ = rgb;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(rgbColor(fill_));
    p.setPen(Qt::black);
    QRect r = rect().adjusted(1, 1, -1, -1);
    if (kind_ == Circle) {
        const int side = std::min(r.width(), r.height());
        r = QRect(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    if (kind_ == Rectangle)
        p.drawRect(r);
    else
        p.drawEllipse(r);
}

// ---- Timer ----

Timer::Timer(QObject *parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (enabled_ && Tick)
            Tick();
    });
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    restart();
}

void Timer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    restart();
}

void Timer::restart()
{
    // A timer whose interval is 0 stays off, even while enabled.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

// ---- TabStrip ----

TabStrip::TabStrip(QWidget *parent) : QTabBar(parent)
{
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && Click)
            Click(index);
    });
}

void TabStrip::setSelectedIndex(int index)
{
    setCurrentIndex(index);
    if (Click)
        Click(index);
}

void TabStrip::clickIfMoved(int before)
{
    const int now = currentIndex();
    if (now != before && now >= 0 && Click)
        Click(now);
}

void TabStrip::keyPressEvent(QKeyEvent *event)
{
    const int before = currentIndex();
    QTabBar::keyPressEvent(event);
    clickIfMoved(before);
}

#if QT_CONFIG(wheelevent)
void TabStrip::wheelEvent(QWheelEvent *event)
{
    const int before = currentIndex();
    QTabBar::wheelEvent(event);
    clickIfMoved(before);
}
#endif

// ---- PictureBox ----

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::Cls()
{
    if (picture_.size() != size())
        picture_ = QPixmap(size().expandedTo(QSize(1, 1)));
    picture_.fill(rgbColor(back_));
    update();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, unsigned rgb, bool dashed)
{
    if (picture_.isNull())
        Cls();
    QPainter p(&picture_);
    QPen pen(rgbColor(rgb));
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    p.setPen(pen);
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    update();
}

void PictureBox::setBackColor(unsigned rgb)
{
    back_ = rgb;
    Cls();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!picture_.isNull())
        p.drawPixmap(0, 0, picture_);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keep what was drawn when the box grows.
    if (picture_.isNull() || picture_.width() < width() || picture_.height() < height()) {
        QPixmap bigger(size().expandedTo(picture_.size()).expandedTo(QSize(1, 1)));
        bigger.fill(rgbColor(back_));
        if (!picture_.isNull()) {
            QPainter p(&bigger);
            p.drawPixmap(0, 0, picture_);
        }
        picture_ = bigger;
    }
}

} // namespace platform
