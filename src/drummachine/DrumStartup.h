#pragma once
// What starting the drum machine needs besides its window: the song its
// command-line form names, and the program's instance lock.

#include <QString>

namespace velorin {

// The song path a command line names (the program's arguments joined with
// spaces, so "/open /home/me/Beat 1.bcf" names that song), or an empty
// string when it is not of the form "/open <path ending in .bcf>".
QString drumCommandLinePath(const QString &commandLine);

// True once this process holds the program's instance lock (a ProcessLock in
// the private runtime folder, one per data folder); false only while another
// live process holds it. When no lock can be had at all, true: nothing tells
// a second instance apart then. main takes it at start; the drum machine asks
// again when it starts.
bool holdInstanceLock();
QString instanceLockPath();
// Gives the lock up (tests).
void releaseInstanceLock();

}  // namespace velorin
