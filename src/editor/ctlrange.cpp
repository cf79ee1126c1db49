#include "editor/ctlrange.h"

#include "codec/configuration.h"
#include "codec/input_config.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/resources.h"
#include "platform/run_time_error.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

// A value box that tells the control about focus and clicks. The control, not the box,
// decides whether the focus left the composite.
class CtlRange::Box : public platform::TextBox {
public:
    Box(CtlRange *owner, QWidget *parent) : platform::TextBox(parent), owner_(owner) {}
    platform::Handler Click;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        platform::TextBox::focusInEvent(event);
        owner_->boxFocusIn(this);
    }
    // After the line edit's own handling (which drops the selection), so that a check that
    // selects the text and takes the focus back is not undone.
    void focusOutEvent(QFocusEvent *event) override
    {
        platform::TextBox::focusOutEvent(event);
        owner_->boxFocusOut(this, event->reason());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        platform::TextBox::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && Click)
            Click();
    }

private:
    CtlRange *owner_;
};

namespace {

// The frame's size in twips; it fixes the control's size.
constexpr int frameWidthTwips = 1455;
constexpr int frameHeightTwips = 1680;

// A field of the limits text. Hosts build it with Str (a point whatever the locale), so the
// point is tried first; a text in the user's format is read too. False for no number.
bool readLimit(const QString &field, float &value)
{
    const QString t = field.trimmed();
    bool hasDigit = false;
    for (const QChar c : t)
        hasDigit = hasDigit || c.isDigit();
    if (!hasDigit)
        return false;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double d = c.toDouble(t, &ok);
    if (!ok && !platform::tryCDbl(t, d))
        return false;
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return false;
    value = float(d);
    return true;
}

} // namespace

bool CtlRange::readSingle(const QString &text, float &value)
{
    try {
        value = platform::CSng(text);
        return true;
    } catch (const platform::RunTimeError &) {
        return false;
    }
}

CtlRange::CtlRange(QWidget *parent) : QWidget(parent)
{
    Frame1 = new platform::Frame(QString(), this);
    Label5 = new platform::Label(QStringLiteral("Range"), Frame1);
    LTmax = new platform::Label(QStringLiteral("Tmax"), Frame1);
    auto *max = new Box(this, Frame1);
    TextMax = max;
    Label15 = new platform::Label(QString(), Frame1);
    LTmin = new platform::Label(QStringLiteral("Tmin"), Frame1);
    auto *min = new Box(this, Frame1);
    TextMin = min;
    Label16 = new platform::Label(QString(), Frame1);
    Label9 = new platform::Label(QString(), Frame1);

    TextMax->setObjectName(QStringLiteral("TextMax"));
    TextMin->setObjectName(QStringLiteral("TextMin"));
    TextMax->setText(QStringLiteral("0"));
    TextMin->setText(QStringLiteral("0"));
    max->Click = [this] { TextMax_Click(); };
    min->Click = [this] { TextMin_Click(); };

    auto *rows = new QVBoxLayout(Frame1);
    rows->setContentsMargins(3, 2, 3, 2);
    rows->setSpacing(1);
    rows->addWidget(Label5);
    rows->addWidget(LTmax);
    auto *maxRow = new QHBoxLayout;
    maxRow->setSpacing(2);
    maxRow->addWidget(TextMax, 1);
    maxRow->addWidget(Label15);
    rows->addLayout(maxRow);
    rows->addWidget(LTmin);
    auto *minRow = new QHBoxLayout;
    minRow->setSpacing(2);
    minRow->addWidget(TextMin, 1);
    minRow->addWidget(Label16);
    rows->addLayout(minRow);
    rows->addWidget(Label9);
    rows->addStretch(1);

    // Upper box first in the tab order.
    QWidget::setTabOrder(TextMax, TextMin);

    Frame1->move(0, 0);
    fitFrame();

    UserControl_Initialize();
}

void CtlRange::fitFrame()
{
    // The frame has the design size, or more when the fonts in use need it, so that no
    // caption is clipped; the captions change with the language and the host's texts.
    const QSize design(platform::twips(frameWidthTwips), platform::twips(frameHeightTwips));
    QLayout *rows = Frame1->layout();
    rows->activate();
    QSize need = Frame1->minimumSizeHint();
    // The frame's own border comes on top of the layout's margins.
    const QMargins m = rows->contentsMargins() + Frame1->contentsMargins() + QMargins(2, 0, 2, 0);
    for (const QLabel *caption : {static_cast<QLabel *>(Label5), static_cast<QLabel *>(LTmax),
                                  static_cast<QLabel *>(LTmin), static_cast<QLabel *>(Label9)})
        need.setWidth(std::max(need.width(), caption->sizeHint().width() + m.left() + m.right()));
    need.setWidth(std::max(need.width(), reservedWidth_));
    Frame1->setFixedSize(design.expandedTo(need));
    UserControl_Resize();
}

void CtlRange::reserveWidth(const QStringList &captions, const QStringList &units)
{
    const QMargins m = Frame1->layout()->contentsMargins() + Frame1->contentsMargins() + QMargins(2, 0, 2, 0);
    int widest = 0;
    for (const QString &caption : captions)
        widest = std::max(widest, LTmax->fontMetrics().horizontalAdvance(caption) + 2 * LTmax->margin());
    // A box row: the box at its smallest, the spacing, then the unit.
    const int box = TextMax->minimumSizeHint().width();
    int widestUnit = 0;
    for (const QString &unit : units)
        widestUnit = std::max(widestUnit, Label15->fontMetrics().horizontalAdvance(unit) + 2 * Label15->margin());
    widest = std::max(widest, box + 2 + widestUnit);
    // The unit labels hold any of the units, so the boxes keep their width as the unit changes.
    Label15->setFixedWidth(std::max(Label15->minimumWidth(), widestUnit));
    Label16->setFixedWidth(std::max(Label16->minimumWidth(), widestUnit));
    reservedWidth_ = std::max(reservedWidth_, widest + m.left() + m.right() + 2);
    fitFrame();
}

CtlRange::~CtlRange()
{
    // The boxes go first, while the control is whole: a box losing the focus as it goes
    // runs no check and no host event.
    checking_ = true;
    focusInside_ = false;
    GotFocus = nullptr;
    LostFocus = nullptr;
    delete Frame1;
}

// ---- properties ----

QString CtlRange::Titolo() const
{
    return Label5->Caption();
}
void CtlRange::setTitolo(const QString &text)
{
    Label5->setCaption(text);
    fitFrame();
}

QString CtlRange::SpanMin() const
{
    return Label9->Caption();
}

CtlRange::Limits CtlRange::parseLimits(const QString &t)
{
    // lower "/" upper "/" span; the span is the rest of the text.
    const qsizetype first = t.indexOf(QLatin1Char('/'));
    const qsizetype second = first < 0 ? -1 : t.indexOf(QLatin1Char('/'), first + 1);
    Limits l;
    float v = 0;
    if (readLimit(first < 0 ? t : t.left(first), v))
        l.lower = v;
    if (first >= 0 && readLimit(second < 0 ? t.mid(first + 1) : t.mid(first + 1, second - first - 1), v))
        l.upper = v;
    if (second >= 0 && readLimit(t.mid(second + 1), v))
        l.span = v;
    return l;
}

void CtlRange::setSpanMin(const QString &text)
{
    Label9->setCaption(text);
    fitFrame();
    // A field that is missing or not a number leaves its value as it was (no host writes such
    // a text).
    const Limits l = parseLimits(Label9->Caption());
    limiteMin_ = l.lower.value_or(limiteMin_);
    limiteMax_ = l.upper.value_or(limiteMax_);
    spanMinimo_ = l.span.value_or(spanMinimo_);
}

QString CtlRange::LTMaxp() const
{
    return LTmax->Caption();
}
void CtlRange::setLTMaxp(const QString &text)
{
    LTmax->setCaption(text);
    fitFrame();
}
QString CtlRange::LTMinp() const
{
    return LTmin->Caption();
}
void CtlRange::setLTMinp(const QString &text)
{
    LTmin->setCaption(text);
    fitFrame();
}

QString CtlRange::TextMaxP() const
{
    return TextMax->Text();
}
void CtlRange::setTextMaxP(const QString &text)
{
    exactMax_.reset();
    TextMax->setText(text);
}
void CtlRange::setTextMaxP(float value)
{
    exactMax_.reset();
    TextMax->setText(platform::CStrSingle(value));
}
void CtlRange::setTextMaxP(double value)
{
    exactMax_.reset();
    TextMax->setText(platform::CStr(value));
}
void CtlRange::setTextMaxP(int value)
{
    exactMax_.reset();
    TextMax->setText(QString::number(value));
}

QString CtlRange::TextMinP() const
{
    return TextMin->Text();
}
void CtlRange::setTextMinP(const QString &text)
{
    exactMin_.reset();
    TextMin->setText(text);
}
void CtlRange::setTextMinP(float value)
{
    exactMin_.reset();
    TextMin->setText(platform::CStrSingle(value));
}
void CtlRange::setTextMinP(double value)
{
    exactMin_.reset();
    TextMin->setText(platform::CStr(value));
}
void CtlRange::setTextMinP(int value)
{
    exactMin_.reset();
    TextMin->setText(QString::number(value));
}

void CtlRange::setTextMaxP(const QString &text, std::optional<double> exact)
{
    setTextMaxP(text);
    if (exact)
        exactMax_ = Exact{TextMax->Text(), *exact};
}
void CtlRange::setTextMinP(const QString &text, std::optional<double> exact)
{
    setTextMinP(text);
    if (exact)
        exactMin_ = Exact{TextMin->Text(), *exact};
}
std::optional<double> CtlRange::exactIfShown(const std::optional<Exact> &exact, const platform::TextBox *box)
{
    if (exact && box->Text() == exact->text)
        return exact->value;
    return std::nullopt;
}
std::optional<double> CtlRange::exactMax() const
{
    return exactIfShown(exactMax_, TextMax);
}
std::optional<double> CtlRange::exactMin() const
{
    return exactIfShown(exactMin_, TextMin);
}

QString CtlRange::UnitM() const
{
    return Label15->Caption();
}

void CtlRange::setUnitM(const QString &text)
{
    Label15->setCaption(text);
    Label16->setCaption(text);
    fitFrame();
}

void CtlRange::setHostControls(const HostControls &controls)
{
    strumento_ = controls.Strumento;
    brkOnOff_ = controls.BrkOnOff;
    brkLabel_ = controls.Label9;
}

int16_t CtlRange::Language() const
{
    return linguaMsg_;
}
void CtlRange::setLanguage(int16_t offset)
{
    linguaMsg_ = offset;
}

QSize CtlRange::sizeHint() const
{
    return Frame1->size();
}

// ---- events ----

void CtlRange::UserControl_Initialize()
{
    linguaMsg_ = 0;
    limiteMax_ = 0;
    limiteMin_ = 0;
    spanMinimo_ = 0;
}

void CtlRange::UserControl_Resize()
{
    if (height() != Frame1->height() || minimumHeight() != Frame1->height())
        setFixedHeight(Frame1->height());
    if (width() != Frame1->width() || minimumWidth() != Frame1->width())
        setFixedWidth(Frame1->width());
}

void CtlRange::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

void CtlRange::TextMax_Click()
{
    TextMax->selectAllAndFocus();
}
void CtlRange::TextMin_Click()
{
    TextMin->selectAllAndFocus();
}

void CtlRange::boxFocusIn(platform::TextBox *)
{
    if (focusInside_)
        return;
    focusInside_ = true;
    if (GotFocus)
        GotFocus();
}

void CtlRange::boxFocusOut(platform::TextBox *, Qt::FocusReason reason)
{
    // Another window or a menu taking the focus is not the focus leaving the control: it
    // comes back to the same box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return;
    if (!focusInside_)
        return;
    QWidget *next = QApplication::focusWidget();
    if (next && (next == this || isAncestorOf(next)))
        return; // from one box to the other
    focusInside_ = false;
    // The focus cleared (the window going, the control hidden) is no user leaving the values.
    if (!next || checking_)
        return;
    UserControl_ExitFocus();
    if (!focusInside_ && LostFocus)
        LostFocus();
}

void CtlRange::UserControl_ExitFocus()
{
    if (checking_)
        return;
    checking_ = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{checking_};

    showBreakChoiceForRange();
    float upper = 0, lower = 0;
    if (!readBoxes(upper, lower))
        return;
    showValuesAsRead(upper, lower);
    if (!valuesInOrderAndLimits(upper, lower))
        return;
    const float span = float(double(upper) - double(lower));
    if (span < spanMinimo_) {
        refuseSpan();
        return;
    }
    spanUnchecked_.reset();
}

// The sensor-break choice is offered unless a voltage range is too wide for it.
void CtlRange::showBreakChoiceForRange()
{
    if (brkOnOff_)
        brkOnOff_->setVisible(true);
    if (brkLabel_)
        brkLabel_->setVisible(true);
    if (!strumento_ || strumento_->Text() != strumento_->List(codec::List_Position(codec::InputKind::Voltage)))
        return;
    // An empty box counts as 0 (the next step writes it so); a text that is no number leaves
    // the button shown, and the checks after report it.
    const auto asNumber = [](const QString &t, double &v) {
        if (t.isEmpty()) {
            v = 0;
            return true;
        }
        return platform::tryCDbl(t, v);
    };
    double upper = 0, lower = 0;
    if (asNumber(TextMax->Text(), upper) && asNumber(TextMin->Text(), lower)
        && codec::Voltage_Range_Beyond_Break_Detection(upper, lower)) {
        if (brkOnOff_)
            brkOnOff_->setVisible(false);
        if (brkLabel_)
            brkLabel_->setVisible(false);
    }
}

// Empty boxes become 0; false, with the message shown and the box selected, where a box holds
// no number.
bool CtlRange::readBoxes(float &upper, float &lower)
{
    if (TextMax->Text().isEmpty())
        TextMax->setText(QStringLiteral("0"));
    if (TextMin->Text().isEmpty())
        TextMin->setText(QStringLiteral("0"));

    if (!readSingle(TextMax->Text(), upper)) {
        Messaggio_Errore(1);
        TextMax->selectAllAndFocus();
        return false;
    }
    if (!readSingle(TextMin->Text(), lower)) {
        Messaggio_Errore(1);
        TextMin->selectAllAndFocus();
        return false;
    }
    return true;
}

// The boxes show the values as read: blanks and leading zeros go. The text only changes its
// form ("20." becomes "20"), so a value kept behind it stays.
void CtlRange::showValuesAsRead(float upper, float lower)
{
    const bool keptMax = exactMax().has_value(), keptMin = exactMin().has_value();
    TextMax->setText(platform::CStrSingle(upper));
    TextMin->setText(platform::CStrSingle(lower));
    if (keptMax)
        exactMax_->text = TextMax->Text();
    if (keptMin)
        exactMin_->text = TextMin->Text();
}

// False, with the box selected, where the maximum lies below the minimum or the user does not
// keep a value out of the limits.
bool CtlRange::valuesInOrderAndLimits(float upper, float lower)
{
    if (upper < lower) {
        Messaggio_Errore(2);
        TextMax->selectAllAndFocus();
        return false;
    }
    if (upper > limiteMax_ && Messaggio_Errore(3) == platform::AnswerCancel) {
        TextMax->selectAllAndFocus();
        return false;
    }
    if (lower < limiteMin_ && Messaggio_Errore(3) == platform::AnswerCancel) {
        TextMin->selectAllAndFocus();
        return false;
    }
    return true;
}

void CtlRange::markSpanUnchecked()
{
    spanUnchecked_ = std::pair{TextMax->Text(), TextMin->Text()};
}

bool CtlRange::spanUnchecked() const
{
    return spanUnchecked_ && spanUnchecked_->first == TextMax->Text() && spanUnchecked_->second == TextMin->Text();
}

bool CtlRange::spanBelowMinimum() const
{
    float upper = 0, lower = 0;
    if (!readSingle(TextMax->Text(), upper) || !readSingle(TextMin->Text(), lower))
        return false;
    return float(double(upper) - double(lower)) < spanMinimo_;
}

void CtlRange::refuseSpan()
{
    Messaggio_Errore(5);
    TextMax->selectAllAndFocus();
}

bool CtlRange::keepOutOfRange()
{
    return Messaggio_Errore(3) != platform::AnswerCancel;
}

int CtlRange::Messaggio_Errore(int16_t n)
{
    const bool italiano = linguaMsg_ == 0;
    QString text;
    int style = platform::ButtonsOk;
    switch (n) {
    case 1: text = italiano ? QStringLiteral("Formato non valido") : QStringLiteral("Invalid Format"); break;
    case 2:
        text = italiano ? QStringLiteral("Il valore massimo deve essere superiore al valore minimo")
                        : QStringLiteral("The Max value is less then Min value");
        break;
    case 3:
        text = italiano ? QStringLiteral("Valore fuori Range") : QStringLiteral("Value out of Range");
        style = platform::ButtonsOkCancel;
        break;
    case 5: text = italiano ? QStringLiteral("Valore fuori Range") : platform::LoadResString(linguaMsg_ + 163); break;
    default: return platform::AnswerOk;
    }
    return platform::MsgBoxEmptyTitle(text, style);
}
