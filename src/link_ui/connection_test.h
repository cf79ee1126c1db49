#pragma once
// The connection test window: before the programming window identifies a transmitter, it
// makes sure that something answers on the serial port. Each showing runs the test once and
// closes itself, leaving the outcome in Esito_Conn.
#include "link/serial_link.h"
#include "platform/controls.h"
#include "platform/forms.h"

#include <QString>
#include <cstdint>

// What Esito_Conn holds besides "" (a transmitter answered): the transaction's Retry and failure
// words, and "Annulla" when the identification that follows the test fails.
inline const QString connectionRetry = QString::fromLatin1(outcomeRetry);
inline const QString connectionError = QString::fromLatin1(outcomeError);
inline const QString connectionCancelled = QStringLiteral("Annulla");

class TentConn : public platform::Form {
    Q_OBJECT
public:
    explicit TentConn(QWidget *parent = nullptr);

    void Form_Load() override;
    // The test runs to its end and closes the window itself.
    bool Form_QueryUnload() override { return !testing_; }

    // Starts the transmitter's stream with "MI", again about once a second, until a byte
    // arrives or 5 s pass. Returns "" (answered), "Riprova" (Retry) or "errore" (Cancel).
    QString Test_di_Connessione();

    void TimeConn_Timer();
    void Timeoutin_Timer();

    platform::Label *Label1 = nullptr;
    platform::Label *N_Tent = nullptr;
    platform::Timer *TimeConn = nullptr;
    platform::Timer *Timeoutin = nullptr;

    int16_t N_Tentativi = 0;
    bool Scaduto_Attesa = false;
    int32_t T_Ultimo_Invio = 0;

private:
    bool testing_ = false;
};

// The window's implicit global instance.
platform::FormInstance<TentConn> &TentConnForm();
