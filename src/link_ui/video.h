#pragma once
// The communication window: shown modally by Start, it runs the device job that the
// programming window's mode selects (a live measurement, or a programming run followed by the
// read-back), animates a picture meanwhile, and closes itself when the job has ended.
#include "link/programming_run.h"
#include "platform/controls.h"
#include "platform/forms.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// What the job window reads from the programming window and calls in it. The programming
// window fills it when it is created; the job window lives below the editor and never sees
// the window class. An empty function reads as an empty text, 0 or false.
struct JobWindowHost {
    std::function<bool(int index)> Modo; // option button 0 measure, 1 program
    std::function<QString()> outMaxText; // CtlRangeOut's upper and lower boxes
    std::function<QString()> outMinText;
    std::function<int()> Vuscite;        // output type list index
    std::function<QString()> AdjMaxText; // regulator boxes, percent
    std::function<QString()> AdjMinText;
    std::function<QString()> inMaxText; // CtlRangeIn's upper and lower boxes
    std::function<QString()> inMinText;
    std::function<ProgrammingWindowInputs()> programmingInputs;
    std::function<bool()> Leggi_Pgm;
};
JobWindowHost &jobWindowHost();

// The input range handed to the programming run for a custom table: the first point and the
// last point the user entered (the one before an appended point); a point still as read hands
// over the range end read behind it.
void customRange(float &upper, float &lower);

// The job's outcome, for whoever wants to know after the window has gone.
struct JobOutcome {
    bool ran = false;
    int16_t result = 0; // Ciclo_Misura's or Programma_Dispositivo's result
    bool readBack = false;
    bool portLost = false;  // the run ended on a port failure: not connected, no read-back
    QStringList notWritten; // settings the read-back found other than written
    // What a programming job handed to the run, before the run prepared it.
    float Ingr_Max_Pgm = 0, Ingr_Min_Pgm = 0;
    float Adj_Max_Pgm = 0, Adj_Min_Pgm = 0;
    uint8_t Codice_Uscita = 0;
};
JobOutcome &lastJobOutcome();

class Video : public platform::Form {
    Q_OBJECT
public:
    explicit Video(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;
    // The job ends by itself; the close box does not cut it short.
    bool Form_QueryUnload() override { return !running_; }

    void Timer1_Timer();
    void Timer2_Timer();

    platform::Label *Label1 = nullptr;
    platform::Label *Label2 = nullptr;
    QLabel *Picture1 = nullptr;
    QLabel *Picture2 = nullptr;
    QLabel *Picture3 = nullptr;
    QLabel *Picture4 = nullptr;
    platform::Shape *Shape1 = nullptr;
    platform::Timer *Timer1 = nullptr; // animation
    platform::Timer *Timer2 = nullptr; // the job, once

    int16_t Fase_Anim = 1;
    float Adj_Max_Pgm = 0;
    float Adj_Min_Pgm = 0;
    float Ingr_Max_Pgm = 0;
    float Ingr_Min_Pgm = 0;
    uint8_t Codice_Uscita = 0;
    // Which animation bitmap is showing (resource number), for those who look.
    int shownPicture() const { return shownPicture_; }

protected:
    // The animation pauses while the window is hidden (a measurement hides it after its first
    // value) and goes on when it is shown again.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void runMeasurement();
    void runProgramming();
    // The ranges and the output code of the run's arguments from the window; keeps them, and
    // the regulators, in the window's variables.
    ProgrammingArguments collectRanges();
    // The read-back after a run, and the box naming what it found other than written.
    void readBackAndCompare();

    bool running_ = false;
    int shownPicture_ = 0;
    bool animationPaused_ = false;
    // The two animation bitmaps, rendered once per showing.
    QPixmap frames_[2];
};

// Resource numbers of the animation's two bitmaps.
inline constexpr int videoPictureA = 1020;
inline constexpr int videoPictureB = 1021;

// The window's implicit global instance.
platform::FormInstance<Video> &VideoForm();

// The measurement the job window runs in measure mode (Ciclo_Misura); returns 1 stopped by the
// user, 0 or -1 otherwise. Tests put in their own.
std::function<int()> &measurementJob();
