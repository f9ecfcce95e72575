#pragma once
// A process-wide service behind a seam: the real one, made on first use and never destroyed
// (the program ends without running destructors), unless a test has put its own in place.
// A Replacement puts the previous service back when it goes, so none is left behind.

#include <utility>

template <typename Service>
class Seam {
public:
    // The replacement in place, else the real service Real.
    template <typename Real>
    static Service &get()
    {
        if (current())
            return *current();
        static Real *real = new Real;
        return *real;
    }

    class Replacement {
    public:
        explicit Replacement(Service &fake) : m_previous(std::exchange(current(), &fake)) {}
        ~Replacement() { current() = m_previous; }
        Replacement(const Replacement &) = delete;
        Replacement &operator=(const Replacement &) = delete;

    private:
        Service *m_previous;
    };

private:
    static Service *&current()
    {
        static Service *service = nullptr;
        return service;
    }
};
