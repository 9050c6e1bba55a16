#pragma once
// A lock that lives exactly as long as the process holding it: an exclusive
// flock() on a file, which the kernel drops however the process ends
// (SIGKILL included). What the file says is never read, so no leftover
// content (empty, garbage, a reused or namespaced process id) can keep a
// lock taken once its holder is gone.
//
// The lock belongs to this object's own open file: a second ProcessLock on
// the same file in the same process is refused like any other process.

#include <QString>

namespace velorin {

class ProcessLock {
public:
    explicit ProcessLock(QString path);
    ~ProcessLock();
    ProcessLock(const ProcessLock &) = delete;
    ProcessLock &operator=(const ProcessLock &) = delete;

    enum class State {
        Held,           // this object holds it
        HeldElsewhere,  // a live holder has it
        Unavailable,    // it cannot be taken at all (no such folder, not a regular file, no permission)
    };
    // Never waits. Held again at once when this object already holds it.
    State tryLock();
    bool isHeld() const { return m_fd >= 0; }
    void unlock();

    const QString &path() const { return m_path; }
    // Why the last tryLock() gave Unavailable.
    const QString &errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

// A folder for this user's locks and sockets: the session's runtime folder
// when it is private, else a private folder of ours under the temporary
// folder (which is shared). Empty when no folder private to this user can be
// had: a lock anywhere else could be held by another user.
QString privateRuntimeFolder();
// privateRuntimeFolder() + "/velorin-<key>", the key one of the data folder:
// programs kept apart by VELORIN_HOME (the tests) keep their locks apart.
// Empty when privateRuntimeFolder() is.
QString dataFolderRuntimeBase();

}  // namespace velorin
