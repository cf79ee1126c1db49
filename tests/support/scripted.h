#pragma once
// Test fixture helpers: scripted dialogs that fail the test on an unanswered box, and the
// shared state put back to its start.
#include "platform/scripted_dialogs.h"
#include "state/state.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// Installs scripted dialogs for the lifetime of the object.
class ScriptedDialogsScope {
public:
    ScriptedDialogsScope()
    {
        auto owned = std::make_unique<platform::ScriptedDialogs>();
        dialogs_ = owned.get();
        dialogs_->onUnanswered = [](const QString &what) { ADD_FAILURE() << what.toStdString(); };
        previous_ = platform::setDialogs(std::move(owned));
    }
    ~ScriptedDialogsScope() { platform::setDialogs(std::move(previous_)); }
    platform::ScriptedDialogs &operator*() const { return *dialogs_; }
    platform::ScriptedDialogs *operator->() const { return dialogs_; }

private:
    platform::ScriptedDialogs *dialogs_ = nullptr;
    std::unique_ptr<platform::Dialogs> previous_;
};

// A fixture with fresh shared state and scripted dialogs.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() { state::resetAll(); }
    ~ProgramTest() override { state::resetAll(); }
    ScriptedDialogsScope dialogs;
};

} // namespace testsupport
