#include "platform/controls.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setUpLook();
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
