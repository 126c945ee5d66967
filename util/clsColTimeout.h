#pragma once
// A set of texts (device status and error messages) each with a moment at which it
// lapses. A text stays while it keeps being reported and drops out a given number of
// seconds after its last report: a one-second timer removes lapsed texts and announces
// each through KeyTimeout just before removing it.
//
// ComprareErrors sweeps the set at the caller's rhythm: once it has been called, new
// reports are collected apart, and each later sweep keeps only the texts reported since
// the previous sweep plus the exceptions the caller names.
//
// Texts are keys of a CollEx: letter case does not matter and the empty text is never
// stored. The clock is Servicios::Dime_Tiempo_Unix; the timer comes from
// Servicios::NuevoTemporizador and runs on the user-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "util/CollEx.h"
#include "util/Servicios.h"

class clsColTimeout {
public:
    clsColTimeout();
    ~clsColTimeout();
    clsColTimeout(const clsColTimeout&) = delete;
    clsColTimeout& operator=(const clsColTimeout&) = delete;

    // Raised for each lapsed text, last position first, before it is removed. A handler
    // may call the members.
    std::function<void(const std::string& tmpKey)> KeyTimeout;

    // Sweep: the first call copies the current set into the new set; every later call
    // adds the current texts that occur in tmpExcepcionesComa (a plain, case-sensitive
    // substring test) to the new set, makes the current set a copy of it and empties it.
    void ComprareErrors(std::string_view tmpExcepcionesComa = {});
    // Reports a text: it lapses tmpTimoutsecs seconds from now (a present text gets the
    // new moment and keeps its place). Starts the one-second tick. "" does nothing.
    void AddTExt(std::string_view tmpTxtAnKey, std::int32_t tmpTimoutsecs);
    // Removes the text from the current set. Always Empty.
    vb::Variant RemoveKey(std::string_view tmpKey);
    // In compare mode: whether the text was reported since the last sweep; otherwise
    // whether the current set holds it.
    bool Existe(std::string_view tmpKey) const;
    std::int32_t count() const { return m_actual->count(); }
    // Empties the current set; the new set and compare mode stay.
    void Clear();
    // The text at a 1-based position of the current set, "" outside 1..count.
    std::string GetErrorPosB1(std::int32_t tmpPosB1) const;
    // Every current text joined by CR LF (tmpseparador has no effect).
    std::string GetErrors(std::string_view tmpseparador = {}) const;

    // The timer's tick: announces and removes the lapsed texts of the current set.
    void TimerTick();

private:
    std::shared_ptr<CollEx> m_actual = std::make_shared<CollEx>();
    std::shared_ptr<CollEx> m_nuevos = std::make_shared<CollEx>();
    bool m_modo_comparar = false;
    std::unique_ptr<Servicios::Temporizador> m_timer;
};
