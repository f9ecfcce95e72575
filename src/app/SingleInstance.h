#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

// One running copy per user. The lock is held by the process: a copy that crashed or was
// killed leaves no lock that stops the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath());
    bool acquired() const { return m_acquired; }
    static QString defaultLockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};
