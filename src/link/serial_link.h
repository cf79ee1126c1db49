#pragma once
// The program's one serial link to the transmitter: the port, opening it, and the
// transaction that sends a command frame and waits for its reply under a time limit.
//
// Link procedures keep the system's names at global scope (a namespace "link" would clash
// with the POSIX function of that name).
#include "platform/commport.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>

// The program-wide serial port, created on first use and kept until the application ends
// (it stands for the serial control of the hidden communication window).
platform::CommPort &MSComm1();

// Opens port `porta` with `impostazioni` ("9600,N,8,1") and 2048-byte buffers. An open port
// is left as it is, number and settings included. A failure to open (RunTimeError 8002 no such
// port, 8005 in use) goes to the caller.
void Apri_Porta(int16_t porta, const QString &impostazioni);

// Outcome words of the transaction.
inline const QByteArray outcomeRetry = QByteArrayLiteral("Riprova");
inline const QByteArray outcomeError = QByteArrayLiteral("errore");

// Sends `comando` (nothing when empty) and waits for a reply matching `risposta`: its first
// character starts a reply, its length is the reply's length; a reply ends with CR LF, or
// with CR alone when `soloCR` is set and the transmitter is of class 10. Returns the reply,
// "Riprova" (timeout, the user chose Retry: "$FPxx" has been sent) or "errore" (the user chose
// Cancel, or a port operation failed). The limit, in seconds, runs from before the command;
// time that a window handler (a dialog the user opened) held the program past the pause after
// the command does not count.
QByteArray Invia_Ricevi(const QByteArray &comando, const QByteArray &risposta, int16_t limite, bool soloCR);

// The transaction's limit test: passed only once the elapsed time exceeds the limit.
bool limitPassed(std::chrono::nanoseconds elapsed, int16_t limitSeconds);

// Command frames and reply patterns.
namespace frames {
inline const QByteArray SM = QByteArrayLiteral("SM\r");
inline const QByteArray PR = QByteArrayLiteral("PR\r");
inline const QByteArray MI = QByteArrayLiteral("MI\r");
inline const QByteArray FP = QByteArrayLiteral("$FPxx\r");
// "$V" with its three zero bytes.
QByteArray V();
// "$R": the address twice, then 0x00.
QByteArray R(uint8_t address);
// "$W": the address twice, then the byte.
QByteArray W(uint8_t address, uint8_t data);

inline const QByteArray replyR = QByteArrayLiteral("*#####");
inline const QByteArray replyV = QByteArrayLiteral("*######");
inline const QByteArray replyA = QByteArrayLiteral("A######");
} // namespace frames
