#pragma once
// The programming window: the editor's main window and, while the program runs, the only store
// of the configuration being edited. Its controls carry the names the rest of the program uses
// to reach them; its handlers run when the user acts and when code sets the controls.
#include "codec/configuration.h"
#include "codec/kept.h"
#include "editor/ctlrange.h"
#include "editor/device_lists.h"
#include "platform/controls.h"
#include "platform/forms.h"

#include <QLabel>
#include <QString>
#include <array>
#include <optional>
#include <tuple>
#include <utility>

namespace codec {
struct DecodeResult;
struct DecoderInput;
} // namespace codec

class Program : public platform::Form {
    Q_OBJECT
public:
    // With a parent it is a child widget without a frame (inside the main window).
    explicit Program(QWidget *parent = nullptr);
    ~Program() override;

    void Form_Load() override;
    void Form_Unload() override;

    // ---- public operations used by other windows and lower layers ----
    // Why the configuration is read: at the window's load, or after a programming run, where a
    // read lost with the port means that the values written could not be read back.
    enum class ReadOccasion { Load, AfterRun };
    // Reads the transmitter's configuration into the window; the result is always false. A
    // read that fails because the port went away says so in one box before the window goes
    // not connected.
    bool Leggi_Pgm(ReadOccasion occasion = ReadOccasion::Load);
    // The not-connected state after a failed exchange; returns "Ok".
    QString Conf_Err_Comm();
    void Custom_Click();
    void Soglie_Click();
    void ExitVers_Click();
    void BrkOnOff_Click();
    void umis_Click();
    void cmd_serial_Click();
    void par_pgm();
    // Decodes the last read configuration (state::codec()) and applies it to the window, the
    // summary into RichTextBox1. False when it could not be decoded: a message said so and the
    // summary box kept its text, or a point-table read failed and the window went not
    // connected. Modo_Interattivo is true afterwards in every case.
    bool Decodifica_Pgm(std::optional<uint8_t> Conf_Adc, std::optional<double> regZero, std::optional<double> regSpan);
    // The window's choices as they stand.
    codec::Configuration windowConfiguration() const;
    // The language switch's part in this window, with a transmitter connected: the lists'
    // entries and the texts that follow a choice in the current language, and the summary of
    // the last read built again in it (its point tables read again, unless another job holds
    // the transmitter), with the regulators the window programs. Nothing else changes, so a
    // Start after it writes what it would have written before. False when the summary could
    // not be built (as for Decodifica_Pgm).
    bool showInCurrentLanguage();
    // The lists' entries in the current language, their selections kept and no handler run:
    // the switch's part in a window that is not connected, or whose re-read failed.
    void relabelListsInCurrentLanguage();

    // Run control.
    void Command1_Click();
    void Command3_Click();
    void Modo_Click(int index);
    void display_Change();
    void display_Click();

    // Input handlers.
    void Strumento_Click();
    void Tipo_Click();
    void pt_Click();
    void TypePot_Click();
    void Vuscite_Click();

    // Output, sensor-break, junction, filter, damping and regulators.
    void Giunto_Click(int index);
    void SmChk_Click();
    void button_up_Click();
    void buttondown_Click();
    void AdjMax_Click();
    void AdjMin_Click();
    void AdjMax_KeyPress(int &keyAscii);
    void AdjMin_KeyPress(int &keyAscii);
    void AdjMax_LostFocus();
    void AdjMin_LostFocus();
    void Slider3_Change();
    void Slider3_Scroll();
    void Slider4_Change();
    void Slider4_Scroll();
    // Takes the regulators the boxes show now as a read-back's (or an open's): one beyond its
    // slider's ends is programmed as its box shows it while box and slider stay as they are.
    void keepRegulatorsShown();
    // What keepRegulatorsShown kept, behind a box's text and its slider's position: an open
    // that is cancelled puts it back with the rest of the window.
    using RegulatorShown = std::pair<QString, int>;
    struct KeptRegulators {
        codec::Kept<RegulatorShown, int> zero, span;
    };
    KeptRegulators keptRegulators() const { return {zeroBeyondSlider_, spanBeyondSlider_}; }
    void restoreKeptRegulators(const KeptRegulators &kept)
    {
        zeroBeyondSlider_ = kept.zero;
        spanBeyondSlider_ = kept.span;
    }

    void CtlRangeIn_GotFocus();
    void CtlRangeOut_GotFocus();

    // A temperature in °C in the unit in use; sets Unita_Ingr to that unit's text.
    float Converti_Gradi(double celsius);

    // The limits the handlers give the input range for a kind and its type entry (thermocouple,
    // RTD) in a unit, and the output range for an output entry, on the connected transmitter;
    // none where the window sets none.
    struct RangeLimits {
        float lower = 0, upper = 0;
    };
    static std::optional<RangeLimits> inputRangeLimits(codec::InputKind kind, int typeEntry, bool centigradi);
    static std::optional<RangeLimits> outputRangeLimits(int outputEntry);

    // Ties the output ends kept behind the range's texts to the regulators the boxes show now,
    // as a read-back ties a nominal range's (the run takes them only while both stand); with
    // no pair kept, or untied, the run takes whatever ends the boxes keep.
    void tieOutputEndsToRegulators();
    void untieOutputEndsFromRegulators();

    // ---- public variables ----
    bool Centigradi = true; // true: temperatures in °C
    bool mA4_20 = true;     // true: direct output
    bool BreakDown() const { return breakDown_; }
    void setBreakDown(bool value) { breakDown_ = value; }
    int16_t Passo_Guida = 0; // step of the guided procedure, 0 when none runs

    // Guided procedure (guide.cpp): the hint panel's buttons, the marker timer.
    void cmdOK_Click();
    void CmdAnnulla_Click();
    void WizTime_Timer();

    // ---- controls ----
    QLabel *Picture1 = nullptr;
    platform::Frame *OperGuid = nullptr;           // guided procedure's hint panel
    platform::MultiText *Txtmess = nullptr;        // the step's hint, inside OperGuid
    platform::CommandButton *cmdOK = nullptr;      // next step
    platform::CommandButton *CmdAnnulla = nullptr; // leaves the procedure
    platform::Timer *WizTime = nullptr;            // blinks the current step's marker
    std::array<platform::Shape *, 14> SelWiz{};    // step markers, one beside each step's control
    QWidget *cont_tot = nullptr;                   // everything else; disabled during a programming run

    platform::CommandButton *Command1 = nullptr; // Start
    platform::CommandButton *cmd_serial = nullptr;

    platform::Frame *Frame3 = nullptr;
    platform::Label *Label1 = nullptr;
    platform::MultiText *txtMod = nullptr;

    platform::Frame *Frame6 = nullptr;
    platform::Label *Label10 = nullptr;
    platform::OptionArray *Modo = nullptr;

    platform::Frame *Frame13 = nullptr;
    platform::Shape *Spia = nullptr;

    platform::Frame *Frame4 = nullptr;
    platform::Frame *Frame8 = nullptr;
    platform::Label *Label14 = nullptr;
    platform::MultiText *RichTextBox1 = nullptr;
    platform::CommandButton *Command3 = nullptr; // Stop

    // Programming panel.
    platform::Frame *Ingr = nullptr;
    platform::Frame *Frame10 = nullptr;
    platform::Label *Label7 = nullptr;
    platform::ComboList *Strumento = nullptr;
    platform::ComboList *Tipo = nullptr;
    platform::ComboList *pt = nullptr;
    platform::ComboList *TypePot = nullptr;
    platform::ComboList *fili = nullptr;

    platform::Frame *Frame1 = nullptr;
    platform::Label *Label6 = nullptr;
    platform::CheckBox *Linear = nullptr;
    std::array<platform::CheckBox *, 1> Giunto{};
    platform::CheckBox *Custom = nullptr;
    platform::Label *Label22 = nullptr;
    platform::TextBox *valore_offset_cjc = nullptr;
    platform::CommandButton *umis = nullptr;
    platform::Label *Label5 = nullptr;
    platform::CommandButton *BrkOnOff = nullptr;
    platform::Label *Label9 = nullptr;
    platform::Label *Label24 = nullptr;
    platform::ComboList *lev_brk_856 = nullptr;
    platform::CheckBox *SmChk = nullptr;
    platform::Label *Label23 = nullptr;
    platform::TextBox *valore_damp = nullptr;
    platform::CommandButton *button_up = nullptr;
    platform::CommandButton *buttondown = nullptr;

    CtlRange *CtlRangeIn = nullptr;
    platform::Frame *VusciteF = nullptr;
    platform::Label *Label16 = nullptr;
    platform::ComboList *Vuscite = nullptr;
    CtlRange *CtlRangeOut = nullptr;

    platform::Frame *Unitadimisura = nullptr;
    platform::Label *Label11 = nullptr;
    platform::CommandButton *ExitVers = nullptr;
    platform::Label *Label15 = nullptr;
    platform::CommandButton *Soglie = nullptr;

    platform::Frame *Ranges = nullptr;
    platform::Label *Label4 = nullptr;
    platform::Label *Label17 = nullptr; // "Zero"
    platform::TextBox *AdjMax = nullptr;
    platform::Slider *Slider3 = nullptr;
    platform::Label *Label18 = nullptr; // "Span"
    platform::TextBox *AdjMin = nullptr;
    platform::Slider *Slider4 = nullptr;

    // Measurement panel.
    platform::Frame *frm_disp = nullptr;
    platform::Frame *Frame2 = nullptr;
    platform::Label *Label12 = nullptr;
    platform::Label *display = nullptr;
    platform::Frame *Frame9 = nullptr;
    platform::Label *Label13 = nullptr;
    platform::Label *Label2 = nullptr;
    platform::ProgressBar *ProgressBar1 = nullptr;
    platform::Label *Label19 = nullptr; // under range
    platform::Label *Label20 = nullptr; // over range
    platform::Frame *Frame7 = nullptr;  // trip lamps
    platform::Label *Label21 = nullptr;
    platform::Shape *Allarme1 = nullptr;
    platform::Shape *Allarme2 = nullptr;
    platform::Label *lbl_soglie1 = nullptr;
    platform::Label *lbl_soglie2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    // The frames of the window, one each (program.cpp).
    void buildDeviceFrame();
    void buildModeFrame();
    void buildActivityFrame();
    void buildProgrammingPanel();
    void buildInputTypeFrame();
    void buildInputOptionsFrame();
    void buildOutputTypeFrame();
    void buildOutputOptionsFrame();
    void buildAdjustmentsFrame();
    void reserveRangeWidths();
    void fixListWidths();
    void buildMeasurementPanel();
    void buildReadingFrames();
    void buildTripLampsFrame();
    void buildInformationFrame();
    void keepPanelsInPlace();
    void buildGuidePanel();
    // The stages of Form_Load.
    void connectAtLoad();
    void identifyAtLoad();
    void showDefaultEntries();
    void readAtLoad();
    // The end of a read that failed (readback.cpp).
    void endFailedRead();
    // How the decoding of the last read ended: applied, not decodable (a box said so), or
    // ended by a point-table read that failed (the window is not connected).
    enum class DecodeEnd { Applied, NotDecodable, ReadFailed };
    DecodeEnd decodeLastRead(std::optional<uint8_t> Conf_Adc, std::optional<double> regZero,
                             std::optional<double> regSpan);
    // How the lists take the current language before the decoder is handed their entries:
    // filled anew (a read), or their entries given the new texts in place, the selection kept
    // (a language switch).
    enum class ListsBefore { FilledAgain, Relabelled };
    // The last read through the pure decoder into `result`, its point tables read first on the
    // custom path; nothing applied. Applied here means decoded.
    DecodeEnd runDecoder(std::optional<uint8_t> Conf_Adc, std::optional<double> regZero, std::optional<double> regSpan,
                         ListsBefore lists, codec::DecodeResult &result);
    // The not-decodable message.
    static DecodeEnd notDecodable();
    ReadOccasion readOccasion_ = ReadOccasion::Load;
    void connectHandlers();
    void registerControls();
    void clearRegistration();
    // What the communication window reads from this window (run_control.cpp).
    void registerJobHost();
    void clearJobHost();
    // Start's checks in program mode: false when a box or a table refuses the run.
    bool programmingInputsValid();
    // The input kind of the list's entry shown, found by its text; None when the list shows
    // no entry of its own (a read input that no list offers).
    codec::InputKind listedInputKind() const;

    // The limits text handed to CtlRangeIn: "min/max/span", a blank before a limit >= 0.
    QString limitsText() const;
    void writeInputLimits();
    void applyDampingRule();
    void confirmRegulator(platform::TextBox *box, platform::Slider *slider, bool fromEnter);
    // Whether a regulator box's entry can be confirmed: a number that, times ten and rounded,
    // its slider takes; the box that says why not.
    enum class RegulatorEntry { Valid, NoNumber, BeyondLimits };
    RegulatorEntry regulatorEntry(const platform::TextBox *box, const platform::Slider *slider) const;
    void refuseRegulator(const platform::TextBox *box, RegulatorEntry entry) const;
    void regulatorKeyPress(platform::TextBox *box, platform::Slider *slider, int &keyAscii);
    void stepDamping(bool up);
    void applyLanguageTexts();
    editor::ListeProgramma listeProgramma() const;
    static void selectFirst(platform::ComboList *list, int index);
    void showKindControls(codec::InputKind kind);
    // The input kinds' parts of Strumento_Click (input_handlers.cpp).
    void chooseThermocouple();
    void chooseRtd();
    void chooseFixedKind(codec::InputKind kind);
    // The range boxes' captions of the input kind and the output type shown.
    void showChoiceCaptions();
    // The window side of the decoder (readback.cpp): its input, and its result applied in steps.
    codec::DecoderInput decoderInput(std::optional<uint8_t> Conf_Adc, std::optional<double> regZero,
                                     std::optional<double> regSpan, ListsBefore lists);
    void applyDecoded(const codec::DecodeResult &result);
    void applyDecodedInput(const codec::DecodeResult &result);
    void applyDecodedOutput(const codec::DecodeResult &result);
    void applyDecodedBreak(const codec::DecodeResult &result);
    void applyDecodedPoints(const codec::DecodeResult &result);
    void keepRangeEnds(const codec::DecodeResult &result, int lastUser);
    // The output ends the run takes in place of the range's texts (run_control.cpp).
    codec::KeptEnds exactOutputEnds() const;
    void keepHeldOutputEnds(double atMin, double atMax);

    bool breakDown_ = false;
    bool registered_ = false;
    // The read input is the temperature difference, whose output range the read-back cannot
    // show as the transmitter holds it: the first input chosen puts the output's default in
    // the range boxes, so that what a run writes is what the window shows.
    bool outputRangeUnread_ = false;
    // A nominal output range read with its difference in the regulators: the ends kept behind
    // its texts give back the ends the transmitter holds only beside the regulators shown then.
    // Kept behind the output boxes' kept ends and the regulators' values, as a pair.
    using OutputEndsShown = std::tuple<codec::KeptEnds, std::optional<float>, std::optional<float>>;
    OutputEndsShown outputEndsShown() const;
    codec::Kept<OutputEndsShown, codec::KeptEnds> endsBesideRegulators_;
    // A regulator shown beyond its slider's ends, as a read-back or an open put it in the
    // window: the position, in tenths of a percent, that its box's text stands for, kept
    // behind that text and the slider's position. While both are as they were left, the run
    // programs that position.
    codec::Kept<RegulatorShown, int> zeroBeyondSlider_, spanBeyondSlider_;
    std::optional<int> regulatorBeyondSlider(const platform::TextBox *box, const platform::Slider *slider) const;
    int regulatorForRun(const platform::TextBox *box, const platform::Slider *slider) const;
};

// The window's implicit global instance.
platform::FormInstance<Program> &ProgramForm();
