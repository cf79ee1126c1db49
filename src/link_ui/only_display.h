#pragma once
// The large display: the measured value in very large type, to be read from a distance while a
// measurement runs. It holds no logic: the measurement writes the value into Label1 on every
// pass while the window is visible. Opened modeless from the programming window's value label
// and from the main window; its button only hides it, so once created it stays, with its last
// value.
#include "platform/controls.h"
#include "platform/forms.h"

class only_display : public platform::Form {
    Q_OBJECT
public:
    explicit only_display(QWidget *parent = nullptr);

    // Sets the captions of the button and of the caption label in the language in use.
    void Form_Load() override;
    void Command1_Click();

    // Shown, the window covers the screen's free area and takes the keyboard: a window manager
    // maximises it, and without one it stands there of itself.
    void setVisible(bool visible) override;

    platform::Label *Label1 = nullptr; // the value text
    platform::Label *Label2 = nullptr; // caption "Measure"
    platform::CommandButton *Command1 = nullptr;
    platform::Shape *Shape1 = nullptr;

private:
    bool placed_ = false; // given the screen's free area, at the first showing
};

// The window's implicit global instance.
platform::FormInstance<only_display> &only_displayForm();

// The value label of the large display while the window is visible; nullptr otherwise (also
// when it was never created: looking does not create it).
platform::Label *visibleOnlyDisplayLabel();
