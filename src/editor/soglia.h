#pragma once
// The trips window: set point, hysteresis and Max/Min choice of each of the two trips, their
// common delay, and two diagrams per trip that show how it switches as the input sweeps over
// the input range. The switching points follow every recompute; the delay and the Max/Min
// bits only "OK"; Cancel puts back all six trip settings as they were at the opening.
#include "codec/configuration.h"
#include "platform/controls.h"
#include "platform/forms.h"

#include <array>
#include <cstdint>

class soglia : public platform::Form {
    Q_OBJECT
public:
    soglia();
    ~soglia() override;

    void Form_Load() override;

    void opt_maxmin1_Click(int index);
    void opt_maxmin2_Click(int index);
    void txt_soglia1_LostFocus();
    void txt_isteresi1_LostFocus();
    void txt_soglia2_LostFocus();
    void txt_isteresi2_LostFocus();
    // Index 1 is Cancel, any other index "OK".
    void cmd_ok_annulla_Click(int16_t index);

    platform::Label *Titolo = nullptr;
    platform::Frame *frame_input = nullptr;
    platform::Label *lbl_input = nullptr;
    platform::Label *Label2 = nullptr; // "Max"
    platform::Label *Label1 = nullptr; // "Min"
    platform::TextBox *txt_tmax = nullptr;
    platform::TextBox *txt_tmin = nullptr;
    std::array<platform::Frame *, 2> frame_soglia{};
    std::array<platform::Label *, 2> lbl_soglia{};
    platform::OptionArray *opt_maxmin1 = nullptr;
    platform::OptionArray *opt_maxmin2 = nullptr;
    platform::TextBox *txt_soglia1 = nullptr;
    platform::TextBox *txt_soglia2 = nullptr;
    platform::TextBox *txt_isteresi1 = nullptr;
    platform::TextBox *txt_isteresi2 = nullptr;
    std::array<platform::Label *, 4> lbl_1{};
    platform::PictureBox *Grafico1 = nullptr;
    platform::PictureBox *Grafico2 = nullptr;
    platform::PictureBox *Grafico1b = nullptr;
    platform::PictureBox *Grafico2b = nullptr;
    platform::Frame *frame_delay = nullptr;
    platform::Label *lbl_delay = nullptr;
    platform::TextBox *txt_delay = nullptr;
    std::array<platform::TextBox *, 7> txt_unit{};
    std::array<platform::CommandButton *, 2> cmd_ok_annulla{};

private:
    void buildLayout();
    void buildInputFrame(QWidget *panel);
    void buildDelayFrame(QWidget *panel);
    platform::Frame *buildTripFrame(QWidget *panel, int t);
    // Formats trip n's boxes, stores its switching points and redraws its diagrams.
    void Aggiorna_Soglia(uint8_t n);
    void drawDiagrams(uint8_t n, double upper, double lower);
    // The range ends as the window shows them (0 for a text that is no number).
    double rangeEnd(const platform::TextBox *box) const;
    // A box that must hold a number at "OK": message, box selected, false when it does not.
    bool holdsNumber(platform::TextBox *box, double &value);
    void closeWindow();

    // The trip settings as the window found them, put back by Cancel.
    codec::TripSettings Soglie_Iniziali;
};

// The window's implicit global instance; each opening loads it afresh.
platform::FormInstance<soglia> &sogliaForm();
