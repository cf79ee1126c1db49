#pragma once
// The About window: the program's name and version with an icon. It takes its texts in the
// current language each time it loads, and closes on its button or on any key.
#include "platform/controls.h"
#include "platform/forms.h"

#include <array>

class AboutBox : public platform::Form {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    void Form_Load() override;
    void cmdOK_Click();
    void cmdOK_KeyPress(int keyAscii);
    void Form_KeyPress(int keyAscii);

    platform::CommandButton *cmdOK = nullptr;
    QLabel *picIcon = nullptr;
    std::array<platform::Label *, 3> lblLabels{};

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

platform::FormInstance<AboutBox> &AboutBoxForm();
