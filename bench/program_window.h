#pragma once
// The programming window on screen, connected to the simulator, as the user has it before
// pressing Start; message boxes go to a scripted double so that none blocks.
#include "editor/program.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "state/state.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

namespace bench {

// Loads and shows the window (the load identifies the transmitter and reads its
// configuration); null when the simulator did not answer.
inline Program *showProgramWindow(platform::ScriptedDialogs *&dialogs)
{
    auto boxes = std::make_unique<platform::ScriptedDialogs>();
    dialogs = boxes.get();
    platform::setDialogs(std::move(boxes));
    state::resetAll();
    Program &p = ProgramForm().get();
    if (!state::link().Connesso) {
        std::fprintf(stderr, "the simulator did not answer\n");
        return nullptr;
    }
    p.resize(900, 700);
    p.Show();
    QCoreApplication::processEvents();
    return &p;
}

} // namespace bench
