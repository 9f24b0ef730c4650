/*
 * Forwards each request of the key dialogs to the real source and hands its answer back unchanged.
 * It adds no state, check or locking, so the rules on when a call is allowed are those of the
 * source.
 */
#include "acquisition/serial/gui/RuxFlashCle.h"

#include "acquisition/serial/uZemSource1BRuxFlash.h"

namespace karvelon::acquisition {

// This is the interface's one virtual function that is not pure; defining it here lets the common
// ABIs emit the vtable in this file alone.
IRuxFlashCle::~IRuxFlashCle() = default;

TRuxFlashParams TRuxFlashCleSource::ParamsInSlot() { return source_.ParamsInSlot(); }
void TRuxFlashCleSource::SetParamsInSlot(const TRuxFlashParams& params) {
    source_.SetParamsInSlot(params);
}
std::vector<std::string> TRuxFlashCleSource::ListVersionFirmware() {
    return source_.ListVersionFirmware();
}
bool TRuxFlashCleSource::DemandeEcritureParametres() { return source_.DemandeEcritureParametres(); }
void TRuxFlashCleSource::DemandeEffacement() { source_.DemandeEffacement(); }
void TRuxFlashCleSource::DemandeMiseAJour(const std::string& version) {
    source_.DemandeMiseAJour(version);
}
bool TRuxFlashCleSource::EstLibre() { return source_.EstLibre(); }
int TRuxFlashCleSource::PourcentageProg() { return source_.PourcentageProg(); }
bool TRuxFlashCleSource::ExecuteUpdate() { return source_.ExecuteUpdate(); }
void TRuxFlashCleSource::SetExecuteUpdate(bool on) { source_.SetExecuteUpdate(on); }
// Assigns a member of the source directly, where the other setters here call a method.
void TRuxFlashCleSource::SetAutorisationExecuteUpdate(bool on) {
    source_.AutorisationExecuteUpdate = on;
}
std::vector<TResumeInsertion> TRuxFlashCleSource::ListeInsertions() {
    return source_.ListeInsertions();
}
void TRuxFlashCleSource::SelectionneInsertion(int index, bool selection) {
    source_.SelectionneInsertion(index, selection);
}

}  // namespace karvelon::acquisition
