#pragma once
// What other accounts of this computer can see of the programs and files of
// this one, for handing the window its launch address privately.

#include <string>

namespace talverine::platform {

/// Whether other accounts can read the command lines of this account's
/// programs. Linux: yes, through /proc. Windows: no; the Windows backend
/// answers false.
bool otherAccountsSeeCommandLines();

/// A folder for short-lived files that only this account can enter: on Linux
/// $XDG_RUNTIME_DIR when it is an absolute path to a folder of ours that no
/// other account may enter; empty otherwise. The Windows backend answers empty
/// (it is only asked where command lines are seen by others).
std::string privateRuntimeDir();

}  // namespace talverine::platform
