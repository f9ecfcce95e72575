#pragma once
// While the application connects to the display. Without one, Qt prints English lines and
// aborts; the user gets one Italian line instead and the program ends with status 1.

class DisplayCheck {
public:
    DisplayCheck();  // from before the QApplication is made
    ~DisplayCheck(); // once it is: what Qt said meanwhile goes on as usual
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;
};

inline constexpr const char *NoDisplayMessage = "Tingolo: non è stato trovato nessuno schermo grafico.";
