#pragma once

#include "ProcessMemory.h"

#include <QString>

#include <string>
#include <vector>

namespace quillvane::bench {

struct KeystrokeFigure
{
    QString searchText; // the field's text after the key
    double toRepaintMs = 0;
    int rows = 0;
};

struct WindowFigures
{
    double toLockScreenMs = 0; // building the window to its lock screen painted
    ProcessMemory atLockScreen;
    double unlockToListedMs = 0; // the unlock to the list's rows painted
    int rows = 0;
    ProcessMemory listed;
    std::vector<KeystrokeFigure> keystrokes;
    ProcessMemory afterTyping;
};

// In this process, over the vault file at `vaultPath` and a software sealer
// (no presence is asked): the application's own launch steps — language,
// theme, AppServices, the main window through AppDelegate — on the
// platform this process runs on. Measures the lock screen, the unlock to
// the whole list painted, then `rounds` rounds of keystrokes in the search
// field, each to the list's viewport repainted with the new rows.
// Needs a QApplication.
WindowFigures measureWindow(const QString& vaultPath, int rounds);

} // namespace quillvane::bench
