#include "shell/startup.h"

#include "editor/program.h"
#include "link/serial_link.h"
#include "platform/numtext.h"
#include "platform/resources.h"
#include "shell/language_window.h"
#include "shell/logo.h"
#include "shell/misura.h"
#include "shell/settings.h"
#include "state/state.h"

#include <cstdio>
#include <cstdlib>

namespace shell {

namespace {
std::function<void()> &leaverStore()
{
    static std::function<void()> leaver;
    return leaver;
}
} // namespace

void endProgram()
{
    state::shell().programEnded = true;
    // The process leaves without destructors: the port is closed here, so its lock goes
    // with it.
    MSComm1().setPortOpen(false);
    if (leaverStore())
        leaverStore()();
}

bool programEnded()
{
    return state::shell().programEnded;
}

void setProgramLeaver(std::function<void()> leaver)
{
    leaverStore() = std::move(leaver);
}

void leaveAtOnce()
{
    // No destructors and no more events: the windows and the serial port go with the
    // process. Only what the C streams still hold is written out.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace shell

void Main()
{
    state::ShellState &s = state::shell();

    s.Estensione_File = QStringLiteral("Q58");
    const bool found = Leggi_Impostazioni();
    s.Connetti_Avvio = true;
    if (found) {
        s.Modo_Avvio = 0;
    } else {
        s.Lingua_Salvata = 1;
        s.Indice_Lingua = 1;
        s.Modo_Avvio = 0;
        s.Porta_Default = 0;
    }
    s.Connessione_Avvio = s.Connetti_Avvio;

    // The step between the languages' text ids is kept in the string table itself.
    s.Offset_Lingua = platform::CInt(platform::Val(platform::LoadResString(1)));
    s.Indice_Lingua = s.Lingua_Salvata;
    s.Offset_Lingua = platform::CInt(double(s.Offset_Lingua) * s.Lingua_Salvata);
    applyToolkitLanguage();

    logoForm()->ShowModal();

    Misura &frame = MisuraForm().get();
    if (shell::programEnded())
        return;
    frame.Show();
    if (shell::programEnded())
        return;

    state::editor().Modo_Interattivo = true;
    Program &program = ProgramForm().get();
    program.setVisible(true);
    frame.setBackColor(0xC0C0C0);
    program.Show();
    frame.focusFirstControl();
}
