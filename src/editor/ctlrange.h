#pragma once
// CtlRange: the range-entry control. The user types an upper and a lower value; when the
// focus leaves the control as a whole, the values are checked against a lower limit, an upper
// limit and a minimum span, and a failed check puts the focus back in the offending box.
// Hosts tell it nothing about the outcome and read the values back as text.
//
// Used twice by the programming window (CtlRangeIn, CtlRangeOut). Hosts drive it only through
// the property methods below; the values live in the boxes as text and every host converts
// them itself.
#include "platform/controls.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <utility>

class CtlRange : public QWidget {
    Q_OBJECT
public:
    explicit CtlRange(QWidget *parent = nullptr);
    ~CtlRange() override;

    // A limit box's text as a number, by the user's number rules (blanks allowed). A number
    // beyond the 32-bit float range counts as no number: it is reported like a typing error.
    static bool readSingle(const QString &text, float &value);

    // ---- properties ----
    // Title at the top ("Range" until set).
    QString Titolo() const;
    void setTitolo(const QString &text);
    // Limits text "lower/upper/minimum span" (e.g. "-200/ 1370/ 100", "0/20/4"): shown as
    // written and parsed into Limite_Min, Limite_Max and Span_Minimo.
    QString SpanMin() const;
    void setSpanMin(const QString &text);
    // Captions above the upper and the lower box ("Tmax" / "Tmin" until set).
    QString LTMaxp() const;
    void setLTMaxp(const QString &text);
    QString LTMinp() const;
    void setLTMinp(const QString &text);
    // The upper and lower values, as the boxes' texts. A number is stored as its text in the
    // user's number format (a float with at most 7 digits, a double with at most 15). Writing
    // starts no check.
    QString TextMaxP() const;
    void setTextMaxP(const QString &text);
    void setTextMaxP(float value);
    void setTextMaxP(double value);
    void setTextMaxP(int value);
    QString TextMinP() const;
    void setTextMinP(const QString &text);
    void setTextMinP(float value);
    void setTextMinP(double value);
    void setTextMinP(int value);
    // A text that rounds a value the host holds exactly (the read-back's range): the control
    // keeps the value while the box shows that text, so that an unchanged box hands back what
    // it was given. Every other write of the box drops it; the exit check's tidying keeps it.
    // With no value the box only takes the text.
    void setTextMaxP(const QString &text, std::optional<double> exact);
    void setTextMinP(const QString &text, std::optional<double> exact);
    // The value given with a box's text while the box still shows that text; none otherwise.
    std::optional<double> exactMax() const;
    std::optional<double> exactMin() const;
    // Unit shown beside both boxes; reading gives the upper one's.
    QString UnitM() const;
    void setUnitM(const QString &text);
    // Language offset of the messages: 0 Italian, any other value English (hosts write 0/300).
    int16_t Language() const;
    void setLanguage(int16_t offset);
    // The whole control, boxes included (QWidget::setEnabled writes it).
    bool Enabled() const { return isEnabled(); }

    // The fields of a limits text; a field that is missing or not a number is empty.
    struct Limits {
        std::optional<float> lower, upper, span;
    };
    static Limits parseLimits(const QString &text);

    // Values written by code rather than typed never met the exit check. A host that writes
    // values the user has not seen checked (a document) marks them; Start then refuses a
    // span below the minimum as the exit check would, until the boxes change or a check of
    // the control passes.
    void markSpanUnchecked();
    bool spanUnchecked() const;
    // The boxes' span, rounded to a float, lies below the minimum span (false when a box
    // holds no number).
    bool spanBelowMinimum() const;
    // The exit check's span message, with the upper box selected.
    void refuseSpan();
    // The exit check's question for a value outside the limits ("Value out of Range", OK and
    // Cancel), in the control's language, for a host that takes such a value in: true when the
    // user keeps it.
    bool keepOutOfRange();

    // What was parsed from the limits text (0 until SpanMin is written).
    float Limite_Min() const { return limiteMin_; }
    float Limite_Max() const { return limiteMax_; }
    float Span_Minimo() const { return spanMinimo_; }

    // ---- the programming window's controls that the check reaches ----
    // The check shows the sensor-break button and its label, and hides them again for a wide
    // voltage range; it tells the voltage input by the text of the input-kind list's fourth
    // entry. Any pointer may be null (the control then leaves that part out).
    struct HostControls {
        platform::ComboList *Strumento = nullptr;
        QWidget *BrkOnOff = nullptr;
        QWidget *Label9 = nullptr;
    };
    void setHostControls(const HostControls &controls);

    // ---- the ordinary focus events that hosts see ----
    // The focus entered the control from outside (not when it moves between its own boxes).
    platform::Handler GotFocus;
    // The focus left the control and the check let it go (a failed check keeps the focus).
    platform::Handler LostFocus;

    // ---- the control's own event handlers (public so tests can drive them) ----
    void UserControl_Initialize();
    // Keeps the control at its frame's size, whatever the host gives it.
    void UserControl_Resize();
    // The check run when the focus leaves the control.
    void UserControl_ExitFocus();
    // A click in a box selects its whole text and focuses it.
    void TextMax_Click();
    void TextMin_Click();

    // ---- visual parts ----
    platform::Frame *Frame1 = nullptr;
    platform::Label *Label5 = nullptr; // title
    platform::Label *LTmax = nullptr;  // caption of the upper value
    platform::TextBox *TextMax = nullptr;
    platform::Label *Label15 = nullptr; // unit beside the upper box
    platform::Label *LTmin = nullptr;   // caption of the lower value
    platform::TextBox *TextMin = nullptr;
    platform::Label *Label16 = nullptr; // unit beside the lower box
    platform::Label *Label9 = nullptr;  // limits text

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Makes the control at least as wide as the widest of these captions and units needs, so
    // that a host which changes them keeps the control, and its own layout, still.
    void reserveWidth(const QStringList &captions, const QStringList &units);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitFrame();
    class Box;
    friend class Box;
    void boxFocusIn(platform::TextBox *box);
    void boxFocusOut(platform::TextBox *box, Qt::FocusReason reason);
    // The exit check's steps, in its order.
    void showBreakChoiceForRange();
    bool readBoxes(float &upper, float &lower);
    void showValuesAsRead(float upper, float lower);
    bool valuesInOrderAndLimits(float upper, float lower);
    // Shows message n (1, 2, 3 or 5) and returns the box's result.
    int Messaggio_Errore(int16_t n);

    float limiteMin_ = 0;
    float limiteMax_ = 0;
    float spanMinimo_ = 0;
    int16_t linguaMsg_ = 0;
    int reservedWidth_ = 0; // see reserveWidth()

    // The texts the boxes showed when the values were marked unchecked.
    std::optional<std::pair<QString, QString>> spanUnchecked_;

    struct Exact {
        QString text; // the box's text it stands behind
        double value = 0;
    };
    static std::optional<double> exactIfShown(const std::optional<Exact> &exact, const platform::TextBox *box);
    std::optional<Exact> exactMax_, exactMin_;

    // The host's controls, held weakly: the window may take them down before this control.
    QPointer<platform::ComboList> strumento_;
    QPointer<QWidget> brkOnOff_;
    QPointer<QWidget> brkLabel_;
    bool focusInside_ = false; // the focus entered and has not left yet
    bool checking_ = false;    // a check is under way (its message boxes may move the focus)
};
