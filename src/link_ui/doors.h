#pragma once
// The port choice window: lists the serial ports the start-up scan found, shows the fixed link
// parameters, and on a confirmed change of port closes the link and has the programming window
// reconnect on the new one.
#include "platform/controls.h"
#include "platform/forms.h"

#include <cstdint>

class doors : public platform::Form {
    Q_OBJECT
public:
    explicit doors(QWidget *parent = nullptr);

    void Form_Load() override;
    // The close box leaves the way Annulla does, and keeps the window loaded as Annulla does.
    bool Form_QueryUnload() override;

    void Combo1_Change();
    void Combo1_Click();
    void Command1_Click(); // OK
    void Command2_Click(); // Annulla

    // The port in use when the window loaded: OK compares with it, Annulla restores it.
    int16_t Porta_Iniziale = 0;

    platform::Frame *Frame1 = nullptr; // port selection
    platform::ComboList *Combo1 = nullptr;
    platform::CommandButton *Command1 = nullptr;
    platform::CommandButton *Command2 = nullptr;
    platform::Frame *Frame2 = nullptr; // link parameters
    platform::MultiText *Text1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool shownBefore_ = false;
    // The port-number rule, shared by a typed change and a pick.
    void takePortFromText();
    int namedPort() const;
};

platform::FormInstance<doors> &doorsForm();

// The entry of port n in the list: "COM 3", "COM 12".
QString portEntry(int port);
