#pragma once

#include "core/message_box.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

// A test on a fresh copy of the shipped files (language files,
// pictures, databases, empty DATA and REPORT), with every message box recorded
// and answered from `answers` (the box's default button when it runs out).
// Windows created by the test are destroyed afterwards, so each test starts
// from new instances.
class AppFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Folder() const { return dir_.path(); }
    QString PathIn(const QString& relative) const { return dir_.filePath(relative); }
    // The texts of the boxes shown so far.
    QStringList MessageTexts() const;
    // Where a test keeps a picture for a look by eye: the folder that
    // PELMO_SHOT_DIR names, made if needed. Empty when the variable is unset,
    // and then no picture is kept, so a run writes only inside its own folder.
    static QString ShotFolder();

    std::vector<MessageRequest> messages;
    std::deque<MsgResult> answers;

private:
    QTemporaryDir dir_;
};
