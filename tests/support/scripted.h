#pragma once
// Test fixture helpers: scripted dialogs that fail the test on an unanswered box, and the
// shared state put back to its start.
#include "platform/folders.h"
#include "platform/scripted_dialogs.h"
#include "state/state.h"

#include <QTemporaryDir>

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

// Makes a temporary folder the program's current folder for the lifetime of the object, so
// that files the program writes there (the measurement log, documents) stay in the test's own
// folder.
class CurrentFolderScope {
public:
    CurrentFolderScope() : previous_(platform::currentFolder())
    {
        if (folder_.isValid())
            platform::setCurrentFolder(folder_.path());
    }
    ~CurrentFolderScope() { platform::setCurrentFolder(previous_); }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QString previous_;
};

// A fixture with fresh shared state, scripted dialogs and a current folder of its own.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() { state::resetAll(); }
    ~ProgramTest() override { state::resetAll(); }
    CurrentFolderScope currentFolder;
    ScriptedDialogsScope dialogs;
};

} // namespace testsupport
