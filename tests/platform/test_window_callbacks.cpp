// The operations lower layers ask of the windows above them: they run what the window
// registered, and with nothing registered they stop with an error that names the missing
// connection instead of letting the job go on as if the window had done its part.
#include "state/window_calls.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

struct WindowCallback {
    const char *name;                                   // what the error must name
    std::function<void(std::function<void()>)> install; // registers a callback, or clears it
    std::function<void()> call;
};

const WindowCallback callbacks[] = {
    {"Conf_Err_Comm",
     [](std::function<void()> f) {
         state::windowCalls().Conf_Err_Comm = f ? std::function<QString()>([f] {
             f();
             return QStringLiteral("Ok");
         })
                                                : nullptr;
     },
     [] { EXPECT_EQ(state::confErrComm(), QStringLiteral("Ok")); }},
    {"reloadProgram", [](std::function<void()> f) { state::windowCalls().reloadProgram = f; },
     [] { state::reloadProgram(); }},
    {"hideVideo", [](std::function<void()> f) { state::windowCalls().hideVideo = f; }, [] { state::hideJobWindow(); }},
};

class WindowCallbacks : public ::testing::TestWithParam<WindowCallback> {
protected:
    void TearDown() override { GetParam().install(nullptr); }
};

TEST_P(WindowCallbacks, RunWhatTheWindowRegistered)
{
    int runs = 0;
    GetParam().install([&] { ++runs; });
    GetParam().call();
    GetParam().call();
    EXPECT_EQ(runs, 2);
}

TEST_P(WindowCallbacks, FailLoudlyNamingTheMissingConnection)
{
    GetParam().install(nullptr);
    try {
        GetParam().call();
        FAIL() << "no error with nothing connected";
    } catch (const std::logic_error &e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().name), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(All, WindowCallbacks, ::testing::ValuesIn(callbacks),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
