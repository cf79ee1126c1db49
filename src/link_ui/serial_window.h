#pragma once
// The window that shows the serial number the transmitter carries; its read is in
// link/serial_number.h.
#include "platform/controls.h"
#include "platform/forms.h"

#include <array>

// The serial-number window: READ reads the number again; the boxes only show it.
class serial : public platform::Form {
    Q_OBJECT
public:
    explicit serial(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;

    void cmd_leggiserial_Click();
    void anno_LostFocus();
    void progressivo_LostFocus();

    platform::CommandButton *cmd_leggiserial = nullptr;
    platform::TextBox *id_Cliente = nullptr;
    platform::TextBox *ordine = nullptr;
    platform::TextBox *anno = nullptr;
    platform::TextBox *progressivo = nullptr;
    std::array<platform::Label *, 4> captions{};

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The four boxes from Numero_Serie.
    void fill();
    void fillYear();
    void fillProgressive();
};

// The window's implicit global instance.
platform::FormInstance<serial> &serialForm();
