#include "platform/resources.h"
#include "state/state.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(platform::LoadResString(state::shell().Offset_Lingua + 180));
    window.setCentralWidget(new QLabel(window.windowTitle()));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
