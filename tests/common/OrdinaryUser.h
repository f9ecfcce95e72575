#pragma once
// Permission tests for root too: root reads and writes every file, so while an AsOrdinaryUser
// lives, this thread's file accesses are checked as those of the user "nobody" (Linux's
// file-system user id, which drops root's power over permissions with it). For any other user
// it changes nothing: their own permissions already hold. Files and folders the test makes
// as root stay root's and in root's group, which still counts: give the group and "others"
// what the ordinary user must be able to do with them.

#include <QString>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#include <unistd.h>
#endif

class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
#ifdef Q_OS_LINUX
        if (geteuid() != 0) {
            m_ordinary = true;
            return;
        }
        setfsuid(Nobody);
        // setfsuid always answers the id before the call: asking again tells whether it took.
        m_switched = setfsuid(Nobody) == int(Nobody);
        m_ordinary = m_switched;
#else
        m_ordinary = true;
#endif
    }
    ~AsOrdinaryUser()
    {
#ifdef Q_OS_LINUX
        if (m_switched)
            setfsuid(0);
#endif
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

    // False only where root could not give up its power (then the test must skip).
    bool active() const { return m_ordinary; }

private:
    static constexpr unsigned Nobody = 65534;
    bool m_ordinary = false;
    bool m_switched = false;
};
