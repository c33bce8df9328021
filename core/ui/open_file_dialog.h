#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every open-file dialog of the program goes through ShowOpenFileDialog, so
// that one hook can answer it (the tests do, without blocking).

struct OpenFileRequest {
    QString startFolder;
    QString fileName; // shown chosen when the dialog opens; may be empty
};

// Shows the open-file dialog in the start folder, with no filter and no
// title of its own. The chosen file's full path; empty when the user
// cancelled.
QString ShowOpenFileDialog(QWidget* parent, const QString& startFolder, const QString& fileName = {});

// While a hook is set, it answers every dialog instead of the user.
using OpenFileHook = std::function<QString(const OpenFileRequest&)>;
void SetOpenFileHook(OpenFileHook hook);
