#pragma once
// Controls as thin Qt widgets whose handlers fire by fixed rules, so that a value set from
// code runs the same handler as the user's change:
// - setting a list's index or text from code runs its Click at once, even for the same entry;
// - setting a check box's value runs its Click when the value changes;
// - setting an option button true runs its Click;
// - setting a text box's text runs its Change when the text changes;
// - setting a slider's value runs its Change when the value changes;
// - a progress bar refuses a value outside its range with an error.
// Handlers are plain callbacks that the owning window connects to its named handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

namespace platform {

using Handler = std::function<void()>;

// Sizes the system gives in twips.
constexpr int twipsPerPixel = 15;
inline int twips(int value)
{
    return value / twipsPerPixel;
}

// Setters from code repaint only when what they set changes; the handlers still fire by the
// rules above, also for a value that is already set.

// Colours are plain RGB (0xRRGGBB) everywhere in the program.
QColor rgbColor(unsigned rgb);

// Captions of disabled controls, everywhere in the program.
constexpr unsigned disabledTextRgb = 0x595959;

// The program's look, set once the application exists and before any window: the style of
// look_style.h over the desktop's, and disabled texts in disabledTextRgb, in every window.
void setUpLook();

// How the windows reach the display, set before the application exists: drawn without the X
// server's shared memory. With it, every repaint first waits for the server to have taken the
// last one, so a busy server would stretch any pause in which a window repaints (the job
// window animates during every device job). A choice made in the environment stands.
void setUpDisplay();

// A drop-down list (combo box of the list style).
class ComboList : public QComboBox {
    Q_OBJECT
public:
    explicit ComboList(QWidget *parent = nullptr);
    void AddItem(const QString &text);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    // Gives an entry another text; the selection stays and Click does not run.
    void setList(int index, const QString &text);
    // In a list whose entry can be typed, a typed text that is no entry selects none (-1).
    int ListIndex() const;
    // Runs Click for any entry (also the one selected); -1 deselects without Click.
    void setListIndex(int index);
    QString Text() const { return currentText(); }
    // Selects the entry with that text and runs Click; a text not in the list selects none.
    void setText(const QString &text);
    Handler Click;

private:
    bool filling_ = false;
};

// A plain list box, same rules as ComboList.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);
    void AddItem(const QString &text);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    QString Text() const;
    void setText(const QString &text);
    Handler Click;

private:
    bool quiet_ = false;
};

// Check box with values 0/1; Click runs on a change of value, from code or the user.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString &caption = QString(), QWidget *parent = nullptr);
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int value);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption)
    {
        if (caption != text())
            setText(caption);
    }
    Handler Click;
};

// Option button; an array of them is a group whose Click gets the index.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString &caption = QString(), QWidget *parent = nullptr);
    bool Value() const { return isChecked(); }
    // Setting true selects it (clearing the others of its group) and runs Click.
    void setValue(bool value);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption)
    {
        if (caption != text())
            setText(caption);
    }
    Handler Click;

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    // Tab enters a group of options on its checked one, as on the desktop (the arrows move
    // within the group); with none checked, Qt's rule stands: the one focused last.
    void keepTabStopOnChoice();
};

class OptionArray {
public:
    // Creates `count` buttons parented to `parent`, in one exclusive group.
    OptionArray(int count, QWidget *parent);
    OptionButton *operator[](int index) const { return buttons_.at(index); }
    OptionButton *at(int index) const { return buttons_.at(index); }
    int size() const { return int(buttons_.size()); }
    // Index of the selected button, -1 when none.
    int selected() const;
    std::function<void(int index)> Click;

private:
    std::vector<OptionButton *> buttons_;
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString &caption = QString(), QWidget *parent = nullptr);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption)
    {
        if (caption != text())
            setText(caption);
    }
    // Runs Click as a press would, when enabled.
    void press();
    // The button's face colour, in every state. It is set through the palette, not a style
    // sheet: a style sheet hands the style a fresh palette at every paint, and each paint then
    // leaves a new picture in Qt's picture cache.
    unsigned BackColor() const { return backColor_; }
    void setBackColor(unsigned rgb);
    Handler Click;

private:
    unsigned backColor_ = 0xF0F0F0;
};

// Single-line text box with Change, GotFocus, LostFocus and a character filter.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);
    QString Text() const { return text(); }
    // Runs Change when the text differs.
    void setText(const QString &text);
    int SelStart() const;
    int SelLength() const;
    void setSelStart(int start);
    void setSelLength(int length);
    // Selects the whole text and takes the focus (after an input error).
    void selectAllAndFocus();
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    // Types text as the user would: each character through KeyPress, then Change.
    void typeText(const QString &text);
    // A box whose own handler takes Return (through returnPressed) keeps the key from the
    // window, which would otherwise press its default button. A box that keeps it only at
    // times says when through `keeps`, asked at each Return.
    void setKeepsReturn(bool keeps)
    {
        keepsReturn_ = [keeps] { return keeps; };
    }
    void setKeepsReturn(std::function<bool()> keeps) { keepsReturn_ = std::move(keeps); }
    bool keepsReturn() const { return keepsReturn_ && keepsReturn_(); }

    Handler Change;
    Handler GotFocus;
    Handler LostFocus;
    // Sees each typed character (editing keys pass untouched); set it to 0 to drop it.
    std::function<void(int &keyAscii)> KeyPress;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // A box shows its selection only while it has the focus, as the desktop's text boxes do,
    // so that one focus mark shows at a time; the selection itself stays (SelStart, SelLength).
    void showSelection(bool shown);

    bool quiet_ = false;
    std::function<bool()> keepsReturn_;
    bool selectionShown_ = true;
    std::array<QBrush, 3> highlight_{}, highlightedText_{};
};

// Multi-line text (the device name, the summary box and the guided procedure's hint). Its
// text reads back exactly as code set it, CR LF line ends included.
class MultiText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiText(QWidget *parent = nullptr);
    QString Text() const { return text_; }
    void setText(const QString &text);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    // Height for that many lines of text.
    void setVisibleLines(int lines);
    Handler Change;

private:
    QString text_;
    bool setting_ = false;
};

// Label with Change (when code sets a new caption), Click and a back colour.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString &caption = QString(), QWidget *parent = nullptr);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption);
    unsigned BackColor() const { return backColor_; }
    void setBackColor(unsigned rgb);
    void setForeColor(unsigned rgb);
    Handler Change;
    Handler Click;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    unsigned backColor_ = 0xF0F0F0;
};

class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString &caption = QString(), QWidget *parent = nullptr);
    QString Caption() const { return title(); }
    void setCaption(const QString &caption)
    {
        if (caption != title())
            setTitle(caption);
    }
};

// Progress bar holding its values as 32-bit floats, so that a double and its single copy
// (0.00001 as double and as single) are one value; a value outside [Min, Max] is refused with
// RunTimeError errInvalidProperty and the value stays. Changing the range pulls the value inside it.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);
    double Min() const { return min_; }
    double Max() const { return max_; }
    double Value() const { return value_; }
    void setMin(double min);
    void setMax(double max);
    void setValue(double value);

private:
    void redraw();
    void paintStep();
    float min_ = 0, max_ = 100, value_ = 0;
    // A read sets the value for every byte; the bar on screen follows at the screen's pace.
    QTimer pace_;
    int step_ = 0;
};

// Slider: Change when the value changes (from code, or when the user lets go), Scroll
// while the user drags.
class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(QWidget *parent = nullptr);
    int Value() const { return value(); }
    void setValue(int value);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void setMin(int min) { setMinimum(min); }
    void setMax(int max) { setMaximum(max); }
    Handler Change;
    Handler Scroll;

private:
    bool quiet_ = false;
};

// A filled shape (lamps, the activity light).
class Shape : public QWidget {
    Q_OBJECT
public:
    enum Kind { Rectangle, Oval, Circle };
    explicit Shape(Kind kind = Circle, QWidget *parent = nullptr);
    unsigned FillColor() const { return fill_; }
    void setFillColor(unsigned rgb);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind kind_;
    unsigned fill_ = 0xFFFFFF;
};

// Timer: Interval in ms, Enabled; fires Timer every Interval
// while enabled. A handler makes it one-shot by disabling it.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    Handler Tick;

private:
    void restart();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
};

// Click runs for the tab the user picks, with the mouse or, while the strip has the focus,
// with the arrow keys (or the wheel), and when code selects a tab.
class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);
    int SelectedIndex() const { return currentIndex(); }
    void setSelectedIndex(int index);
    std::function<void(int index)> Click;

protected:
    void keyPressEvent(QKeyEvent *event) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent *event) override;
#endif

private:
    // The tab the user's key or wheel moved to, if it moved.
    void clickIfMoved(int before);
};

// Picture box that keeps what was drawn on it (scaled in its own units).
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    void Cls();
    // Line in pixel coordinates; dashed for the dashed pen.
    void Line(double x1, double y1, double x2, double y2, unsigned rgb, bool dashed = false);
    void setBackColor(unsigned rgb);
    const QPixmap &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap picture_;
    unsigned back_ = 0xFFFFFF;
};

} // namespace platform
