// The start-up port scan: the table it fills and the port it chooses, over the outcomes of
// opening each port; and the real probe on a ports folder.
#include "platform/commport.h"
#include "platform/run_time_error.h"
#include "shell/port_scan.h"
#include "shell_fixture.h"

#include <map>
#include <vector>

namespace {

constexpr int opened = 0;
constexpr int absent = platform::errNoSuchPort;
constexpr int busy = platform::errPortOpen;
constexpr int otherError = 8010;

struct ScanCase {
    const char *name;
    std::map<int, int> outcomes; // ports not named are absent
    int defaultPort;
    int chosen; // 0: none
    bool anyOpened;
};

class PortScanTest : public ShellTest {};

TEST_F(PortScanTest, ChoosesThePortByTheRule)
{
    // Each case gives the outcome of each port, the default port, the port expected to be marked
    // and the expected return; ports not named in the map probe as absent. Going by these cases,
    // the default is chosen when its probe gave anything but absent, even busy. Otherwise the
    // lowest port that is present and not busy is chosen. The return is true only when some probe
    // gave 0, so "other error alone" marks COM9 yet returns false.
    const ScanCase cases[] = {
        {"no port at all", {}, 0, 0, false},
        {"every port busy", {{1, busy}, {2, busy}, {16, busy}}, 0, 0, false},
        {"COM1 absent, COM2 busy, COM3 free", {{2, busy}, {3, opened}}, 0, 3, true},
        {"default COM4 present, COM1 free", {{1, opened}, {4, opened}}, 4, 4, true},
        {"busy default is still chosen", {{2, busy}, {3, opened}}, 2, 2, true},
        {"absent default: first free port", {{1, opened}, {5, absent}}, 5, 1, true},
        {"default past the scan is never present", {{6, opened}}, 20, 6, true},
        {"default past the table", {{6, opened}}, 200, 6, true},
        {"other error counts as present and free", {{1, otherError}, {2, opened}}, 0, 1, true},
        {"other error alone opens nothing", {{9, otherError}}, 0, 9, false},
        {"default with other error is chosen", {{1, opened}, {7, otherError}}, 7, 7, true},
        {"last scanned port", {{16, opened}}, 0, 16, true},
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from reset state, so no earlier case's table or choice carries over.
        state::resetAll();
        // The cast keeps 200 within a byte, and it still lies past the 33-entry table.
        state::shell().Porta_Default = uint8_t(c.defaultPort);
        // Start from a table the scan must overwrite.
        for (state::PortEntry &e : state::shell().Tab_Porte)
            e = {false, true, true};

        std::vector<int> probed;
        // The probe callback stands in for opening each port and records the order of the calls.
        const bool result = shell::scanPorts([&](int16_t port) {
            probed.push_back(port);
            const auto it = c.outcomes.find(port);
            return it == c.outcomes.end() ? absent : it->second;
        });

        EXPECT_EQ(result, c.anyOpened);
        const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        // The scan always probes COM1 to COM16 in order, even after a port is found or the default
        // is known.
        EXPECT_EQ(probed, all);
        const auto &table = state::shell().Tab_Porte;
        // Presente is true for every outcome but absent, so otherError also counts. Occupata is
        // true only for busy.
        for (int port = 1; port <= 16; ++port) {
            SCOPED_TRACE(port);
            const auto it = c.outcomes.find(port);
            const int outcome = it == c.outcomes.end() ? absent : it->second;
            EXPECT_EQ(table[port - 1].Presente, outcome != absent);
            EXPECT_EQ(table[port - 1].Occupata, outcome == busy);
        }
        // Entries 17 to 33 are never probed, but the scan must still clear their Scelta from the
        // true it was given. A default of 20 is therefore never present: with only COM6 opened,
        // COM6 is chosen.
        for (int port = 17; port <= 33; ++port) {
            EXPECT_FALSE(table[port - 1].Scelta) << port;
        }
        // At most one entry is marked, and none when nothing qualifies, as in "every port busy".
        int marked = 0;
        for (int port = 1; port <= 33; ++port)
            if (table[port - 1].Scelta) {
                ++marked;
                EXPECT_EQ(port, c.chosen);
            }
        EXPECT_EQ(marked, c.chosen ? 1 : 0);
        // Porta_Com is checked only when a port was chosen.
        if (c.chosen) {
            EXPECT_EQ(state::shell().Porta_Com, c.chosen);
        }
    }
}

TEST_F(PortScanTest, RealProbeOnThePortsFolder)
{
    // COM1 a free transmitter, COM2 a link to nothing, COM3 a transmitter that another
    // program (here a second serial control) holds; no other port.
    transmitterOn(3, Wire::Pty);
    // The free transmitter is reached through a link named com1 in the ports folder.
    sim::TransmitterSim free;
    QString error;
    ASSERT_TRUE(free.start(&error)) << error.toStdString();
    ASSERT_TRUE(free.linkAs(path(QStringLiteral("ports/com1")), &error)) << error.toStdString();
    // A link whose target does not exist counts as an absent port.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nothing")), path(QStringLiteral("ports/com2"))));
    // A second serial control holds COM3 open, so the probe of COM3 finds it busy.
    platform::CommPort other;
    other.setPortNumber(3);
    other.setPortOpen(true);
    ASSERT_TRUE(other.PortOpen());

    // probePort opens the program's own port, MSComm1, and closes it again right away, so a
    // successful probe leaves no port open.
    EXPECT_EQ(shell::probePort(1), opened);
    EXPECT_FALSE(MSComm1().PortOpen()); // closed again at once
    EXPECT_EQ(shell::probePort(2), absent);
    EXPECT_EQ(shell::probePort(3), busy);
    EXPECT_EQ(shell::probePort(4), absent);

    // Without a callback, the scan uses the real probe. COM1 is the lowest present, free port, so
    // it is chosen, and its probe leaves the port closed.
    ASSERT_TRUE(shell::scanPorts());
    const auto &table = state::shell().Tab_Porte;
    EXPECT_EQ(state::shell().Porta_Com, 1);
    EXPECT_TRUE(table[0].Scelta);
    EXPECT_FALSE(table[1].Presente);
    EXPECT_TRUE(table[2].Presente);
    EXPECT_TRUE(table[2].Occupata);
    EXPECT_FALSE(table[3].Presente);
    EXPECT_FALSE(MSComm1().PortOpen());
}

} // namespace
