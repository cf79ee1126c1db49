#include "platform/controls.h"
#include "platform/dialogs.h"
#include "shell/startup.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    platform::setUpDisplay();
    QApplication app(argc, argv);
    platform::setUpLook();
    // Every message box and file dialog of the program is one of Qt's.
    platform::setDialogs(std::make_unique<platform::WidgetDialogs>());
    // The program ends only through the main window's unload or an exit command, never
    // because some window was the last one to close (the splash closes before the main
    // window opens).
    app.setQuitOnLastWindowClosed(false);
    shell::setProgramLeaver(shell::leaveAtOnce);

    Main();
    if (shell::programEnded())
        return 0;
    return app.exec();
}
