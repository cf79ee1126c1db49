#pragma once
// The points dialog: the custom linearisation's sensor table (physical value, electrical
// value) on its first page and, for a thermocouple with internal cold-junction compensation,
// the junction table (temperature, millivolt value) on its second. OK checks both tables,
// stores them in the shared point tables, appends the extrapolated point to an even count and
// writes the first and last physical value into the input range; Annulla unticks `Custom`.
#include "platform/controls.h"
#include "platform/forms.h"

#include <array>
#include <cstdint>

class QHBoxLayout;

class PerPunti : public platform::Form {
    Q_OBJECT
public:
    PerPunti();

    void Form_Load() override;

    // ---- what the programming window and the programming run use ----
    // Headers, title, Annulla's caption and the junction page for the input choice that
    // par_pgm left in Codice_Ingresso and Flag_Pgm; `junctionEnabled` is the state of the
    // programming window's Giunto(0). The cells are filled from the tables again first.
    void prepareForInput(bool junctionEnabled);
    // Cells, counts and layout from the shared tables, as an opening shows them.
    void fillFromTables();
    // The junction cells' texts as the programming run takes them; while the dialog is not
    // shown they are filled from the tables first, so no cell of an earlier table is sent.
    QString junctionTemperatureText(int row);
    QString junctionMillivoltText(int row);

    // ---- handlers ----
    void TabStrip1_Click(int index);
    void Command1_Click(); // OK
    void Command2_Click(); // Annulla

    void In_fisico_KeyDown(int Index, int KeyCode, int Shift);
    void In_Volt_KeyDown(int Index, int KeyCode, int Shift);
    void In_fisicoG_KeyDown(int Index, int KeyCode, int Shift);
    void In_VoltG_KeyDown(int Index, int KeyCode, int Shift);
    void In_fisico_KeyUp(int Index, int KeyCode, int Shift);
    void In_Volt_KeyUp(int Index, int KeyCode, int Shift);
    void In_fisicoG_KeyUp(int Index, int KeyCode, int Shift);
    void In_VoltG_KeyUp(int Index, int KeyCode, int Shift);

    void nPunti_Click();
    void nPunti_KeyPress(int &KeyAscii);
    void nPunti_LostFocus();
    void nPuntiG_Click();
    void nPuntiG_KeyPress(int &KeyAscii);
    void nPuntiG_LostFocus();

    static bool Tasto_Valido(int16_t KeyAscii);
    // True when the dialog must stay open (a message was shown and a field selected).
    bool Verifica_Punti();
    bool Verifica_Giunto();

    void Mostra_Punti();
    void Mostra_Giunto();

    uint8_t Max_Righe = 29;
    uint8_t Max_Punti = 29;

    // ---- controls ----
    platform::Label *Titolo = nullptr;
    platform::TabStrip *TabStrip1 = nullptr;
    std::array<platform::Frame *, 2> Scheda{}; // 0 junction page, 1 sensor page
    std::array<platform::Frame *, 8> Frame2{}; // row blocks: 4, 7, 6 on the sensor page, 0 junction
    std::array<platform::Label *, 29> N_Punti{};
    std::array<platform::TextBox *, 29> In_fisico{};
    std::array<platform::TextBox *, 29> In_Volt{};
    platform::Label *TxtPts1 = nullptr, *TxtPts2 = nullptr, *TxtPts3 = nullptr;
    platform::Label *TxtFis1 = nullptr, *TxtFis2 = nullptr, *TxtFis3 = nullptr;
    platform::Label *Ingresso1 = nullptr, *Ingresso2 = nullptr, *Ingresso3 = nullptr;
    platform::TextBox *nPunti = nullptr;
    platform::Label *TxtNpt = nullptr;
    platform::CommandButton *Command1 = nullptr;
    platform::CommandButton *Command2 = nullptr;
    std::array<platform::Label *, 6> N_PuntiG{};
    std::array<platform::TextBox *, 6> In_fisicoG{};
    std::array<platform::TextBox *, 6> In_VoltG{};
    platform::Label *TxtPtsG = nullptr, *TxtFisG = nullptr, *IngressoG = nullptr;
    platform::TextBox *nPuntiG = nullptr;
    platform::Label *TxtNptG = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Column { Fisico, Volt, FisicoG, VoltG };
    void buildLayout();
    void buildSensorPage();
    void buildJunctionPage();
    // OK and Annulla go with the page that shows, so either page can be left by them.
    void putButtonsOnShownPage();
    void chainCells();
    void connectHandlers();
    platform::TextBox *cellAt(Column column, int row) const;
    void cellLostFocus(Column column, int row);
    void cellKeyDown(Column column, int row, int keyCode);
    void cellKeyUp(Column column, int row, int keyCode);
    void focusCell(Column column, int row);

    enum class Applied { Done, Refused, NotACount };
    Applied applySensorCount();
    Applied applyJunctionCount();
    bool junctionPageShown() const;
    void setNumberLabel(platform::Label *label, bool black);
    // Rows of a sensor or junction column as texts, for the checks.
    QStringList texts(Column column) const;
    bool showFailure(int message, bool withLargest, int largest, bool junctionPage, platform::TextBox *field);
    bool checkPhysicalPoints();
    void closeDialog();

    // The junction count is being applied because the focus left its box.
    bool leavingJunctionCount_ = false;
    // Each page's row for OK and Annulla: beside the count on the sensor page, at the foot of
    // the junction page, where the sensor page has them.
    QHBoxLayout *sensorButtons_ = nullptr;
    QHBoxLayout *junctionButtons_ = nullptr;
    unsigned black_ = 0x000000;
    unsigned greyed_ = 0xF0F0F0;
};

// The dialog's implicit global instance: created, and its load run, at the first access.
platform::FormInstance<PerPunti> &PerPuntiForm();
