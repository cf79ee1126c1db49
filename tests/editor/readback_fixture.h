#pragma once
// A programming window loaded without a transmitter, then joined to a simulated one whose
// configuration it reads with Leggi_Pgm, as after a programming run.
#include "editor/program_fixture.h"
#include "readback_images.h"

#include "link/serial_link.h"
#include "platform/numtext.h"

#include <QLocale>

class ReadBackFixture : public LoadedProgramFixture {
protected:
    // Links the simulator with this identity and memory and makes it the window's transmitter.
    void connect(const sim::Identity &id, const sim::Memory &memory)
    {
        transmitter.setMemory(memory);
        plugTransmitter(id);
        Apri_Porta(1, QStringLiteral("9600,N,8,1"));
        auto &ed = state::editor();
        ed.id.Famiglia_Disp = id.family;
        ed.id.Classe_Disp = id.klass;
        ed.id.Variante_Disp = id.variant;
        ed.id.Modello_Disp = id.model;
        state::link().Connesso = true;
        dialogs->clear();
    }

    // The "$R" addresses and "$FPxx" (as -1) the transmitter received, in order.
    std::vector<int> readSequence() const
    {
        std::vector<int> list;
        for (const sim::Frame &f : transmitter.commands()) {
            if (f.bytes.startsWith("$R"))
                list.push_back(uint8_t(f.bytes[2]));
            else if (f.bytes.startsWith("$FP"))
                list.push_back(-1);
        }
        return list;
    }

    static QString sep() { return QLocale().decimalPoint(); }
    static QString shown(double v) { return platform::Format(v, QStringLiteral("####0.###")); }
};

inline std::vector<int> addresses(int from, int to)
{
    std::vector<int> v;
    for (int a = from; a <= to; ++a)
        v.push_back(a);
    return v;
}

inline std::vector<int> concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto &p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}
