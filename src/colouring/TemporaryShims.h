#pragma once
// Until the speech branch is merged: their names, doing nothing.
#include <QString>
#include <cstdint>
inline void SuonoBip() {}
inline void SuonoColora() {}
inline void SuonoRegistrato(const QString &) {}
inline void LeggiColore(int) {}
inline void ImpostaVoce() {}
