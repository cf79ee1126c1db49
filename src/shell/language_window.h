#pragma once
// The language window: two picture buttons switch the program between Italian and English;
// the windows that stay loaded take the new texts at once, the others when they next load.
// Its globe icon turns while it is shown.
#include "platform/controls.h"
#include "platform/forms.h"

#include <cstdint>

class Language : public platform::Form {
    Q_OBJECT
public:
    explicit Language(QWidget *parent = nullptr);

    void Form_Load() override;
    void Command1_Click(); // Italian
    void Command2_Click(); // English
    void Command5_Click(); // hides the window
    void Timer1_Timer();

    platform::CommandButton *Command1 = nullptr;
    platform::Label *Label1 = nullptr;
    platform::CommandButton *Command2 = nullptr;
    platform::Label *Label2 = nullptr;
    platform::CommandButton *Command5 = nullptr;
    platform::Timer *Timer1 = nullptr;

    int16_t Fotogramma = 6; // icon the next animation tick shows, 6 to 10
    int Passo_Lingua = 0;   // step between the two languages' text ids

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose(int16_t index);
};

platform::FormInstance<Language> &LanguageForm();

// The Language menu item: starts the animation and shows the window modally.
void showLanguageWindow();

// Gives the windows that stay loaded the texts of the current language and, with a
// transmitter connected, applies its last read configuration again.
void Imposta_Lingua();

// Qt's own texts (the boxes' buttons, the file dialog) in the language of the program's texts.
void applyToolkitLanguage();
